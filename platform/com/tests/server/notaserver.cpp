// A shared library that is no component server: it exports no registration entry point.
extern "C" __attribute__((visibility("default"))) int comtest_not_a_server() { return 42; }
