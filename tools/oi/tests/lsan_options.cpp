// Leak checking for test programs that load component servers with dlopen.
//
// Every server carries a thread-local block (com::argOrMissing keeps its missing-argument marker
// in one). With GCC 12's LeakSanitizer on glibc 2.36, walking the dynamic thread-local blocks of
// such modules at exit crashes in some runs ("Tracer caught signal 11"), depending on the memory
// layout of the process. Not scanning thread-local storage only makes the root set smaller: a
// real leak is still reported, and nothing the tests keep lives only in thread-local storage.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
