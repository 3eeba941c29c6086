#include "interpreter.h"

#include <atomic>
#include <new>

#include "builtins.h"
#include "com/convert.h"
#include "com/error.h"
#include "keywords.h"
#include "parser.h"
#include "printer.h"
#include "table.h"
#include "tsql/database.h"

namespace oi {
namespace {

// The source text of errors the shell raises itself.
constexpr const char* kSource = "oi";

std::string key(std::string_view name) {
  std::string k(name);
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

// The platform's description of `number` with the name it is about: "Object required: 'x'".
std::string namedDescription(int32_t number, std::string_view name) {
  return com::standardDescription(number) + ": '" + std::string(name) + "'";
}

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

// The arguments of a member call. A plain variable (not in brackets of its own) is passed by
// reference: the member works on the variable's value, and whatever it leaves there is the
// variable's value afterwards, also when the member raises an error.
class Interpreter::Arguments {
 public:
  Arguments(Interpreter& in, const ExprList& exprs) : in_(in) {
    values_.reserve(exprs.size());
    for (const ExprPtr& e : exprs) {
      if (!e) {
        values_.push_back(com::Variant::missing());
        continue;
      }
      const auto* v = std::get_if<Variable>(&e->node);
      if (v && !e->bracketed) {
        byRef_.push_back({values_.size(), v->name});
        const com::Variant* current = in_.variable(v->name);
        values_.push_back(current ? *current : com::Variant());
        continue;
      }
      values_.push_back(in_.eval(*e));
    }
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  com::Args span() { return values_; }

  // Copies the by-reference arguments back into their variables. A variable passed twice keeps
  // what the member left in its first position.
  void writeBack() {
    for (auto it = byRef_.rbegin(); it != byRef_.rend(); ++it)
      in_.slot(it->name) = values_[it->index];
  }

  template <class Fn>
  com::Variant call(Fn&& fn) {
    try {
      com::Variant result = fn(span());
      writeBack();
      return result;
    } catch (...) {
      writeBack();
      throw;
    }
  }

 private:
  struct ByRefSlot {
    size_t index;
    std::string name;
  };
  Interpreter& in_;
  std::vector<com::Variant> values_;
  std::vector<ByRefSlot> byRef_;
};

Interpreter::Interpreter(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

Interpreter::~Interpreter() = default;

const com::Variant* Interpreter::variable(std::string_view name) const {
  auto it = variables_.find(key(name));
  return it == variables_.end() ? nullptr : &it->second;
}

com::Variant& Interpreter::slot(const std::string& name) { return variables_[key(name)]; }

void Interpreter::report(const com::Error& error) {
  anyFailed_ = true;
  out_.flush();  // keep the order of output and error where both go to one terminal
  err_ << errorReport(error);
  err_.flush();
}

bool Interpreter::run(const Statement& statement) {
  try {
    execute(statement);
    return true;
  } catch (const com::Error& e) {
    report(e);
  } catch (const std::bad_alloc&) {
    report(com::Error(com::err::OutOfMemory, kSource,
                      com::standardDescription(com::err::OutOfMemory)));
  } catch (const std::exception& e) {
    // No component should throw anything else; show it rather than end the session.
    report(com::Error(com::err::InternalError, kSource,
                      com::standardDescription(com::err::InternalError) + ": " + e.what()));
  }
  return false;
}

Interpreter::Outcome Interpreter::runScript(std::string_view text) {
  ParsedScript script = parseScript(text);
  if (!script.errors.empty()) {
    anyFailed_ = true;
    for (const SyntaxError& e : script.errors) err_ << syntaxErrorReport(e);
    err_.flush();
    return Outcome::SyntaxError;
  }
  bool ok = true;
  for (const Statement& st : script.statements) ok = run(st) && ok;
  out_.flush();
  return ok ? Outcome::Succeeded : Outcome::StatementFailed;
}

bool Interpreter::runLine(std::string_view line, int lineNumber) {
  std::optional<Statement> st;
  try {
    st = parseLine(line, lineNumber);
  } catch (const SyntaxError& e) {
    anyFailed_ = true;
    err_ << syntaxErrorReport(e);
    err_.flush();
    return false;
  }
  bool ok = !st || run(*st);
  out_.flush();
  return ok;
}

void Interpreter::execute(const Statement& st) {
  std::visit(Overloaded{
                 [&](const SetStatement& s) {
                   com::Variant value = eval(*s.value);
                   if (!value.isObject()) com::raise(com::err::ObjectRequired, kSource);
                   if (const auto* v = std::get_if<Variable>(&s.target->node))
                     slot(v->name) = std::move(value);
                   else
                     invoke(std::get<MemberAccess>(s.target->node), com::Invoke::PropertySet,
                            value);
                 },
                 [&](const AssignStatement& s) { slot(s.name) = eval(*s.value); },
                 [&](const LetStatement& s) {
                   invoke(std::get<MemberAccess>(s.target->node), com::Invoke::PropertyLet,
                          eval(*s.value));
                 },
                 [&](const CallStatement& s) {
                   invoke(std::get<MemberAccess>(s.call->node), com::Invoke::Method);
                 },
                 [&](const PrintStatement& p) { print(p); },
                 [&](const ExecuteStatement& x) { executeBatch(x); },
                 [&](const DumpStatement& d) { dump(d); },
             },
             st.node);
}

com::Variant Interpreter::eval(const Expr& e) {
  return std::visit(Overloaded{
                        [&](const Literal& l) { return l.value; },
                        [&](const Variable& v) {
                          const com::Variant* value = variable(v.name);
                          return value ? *value : com::Variant();
                        },
                        [&](const Element& el) {
                          const com::Variant* value = variable(el.name);
                          if (!value || !value->isArray())
                            com::raise(com::err::TypeMismatch, kSource,
                                       namedDescription(com::err::TypeMismatch, el.name));
                          std::vector<int32_t> index;
                          for (const ExprPtr& i : el.indexes)
                            index.push_back(com::toLong(eval(*i)));
                          return value->array().at(index);
                        },
                        [&](const Function& f) {
                          std::vector<com::Variant> args;
                          for (const ExprPtr& a : f.args) args.push_back(eval(*a));
                          return callBuiltin(f.name, args);
                        },
                        [&](const MemberAccess& m) { return invoke(m, std::nullopt); },
                        [&](const Negation& n) { return negate(eval(*n.operand)); },
                    },
                    e.node);
}

com::Variant Interpreter::invoke(const MemberAccess& m, std::optional<com::Invoke> how,
                                 const com::Variant& value) {
  com::ObjectPtr o = evalObject(*m.object);
  if (!how) {
    // Read as a property where the member is one, else call it.
    const com::Member* member = o->members().find(m.member);
    how = member && member->kind == com::Member::Kind::Property ? com::Invoke::PropertyGet
                                                                : com::Invoke::Method;
  }
  Arguments args(*this, m.args);
  return args.call([&](com::Args a) { return o->invoke(m.member, *how, a, value); });
}

com::ObjectPtr Interpreter::evalObject(const Expr& e) {
  com::Variant v = eval(e);
  if (!v.isObject()) {
    const auto* var = std::get_if<Variable>(&e.node);
    com::raise(com::err::ObjectRequired, kSource,
               var ? namedDescription(com::err::ObjectRequired, var->name)
                   : com::standardDescription(com::err::ObjectRequired));
  }
  if (!v.objectValue()) com::raise(com::err::ObjectVariableNotSet, kSource);
  return v.objectValue();
}

void Interpreter::print(const PrintStatement& p) {
  std::vector<std::string> fields;
  for (const ExprPtr& e : p.values) fields.push_back(printText(eval(*e)));
  out_ << tableLine(fields);
}

namespace {

// Prints each result of a batch while the batch runs: its header line, its rows, a blank line
// between results.
class TablePrinter final : public tsql::ResultSink {
 public:
  explicit TablePrinter(std::ostream& out) : out_(out) {}
  void columns(const std::vector<tsql::Column>& columns) override {
    if (any_) out_ << '\n';
    any_ = true;
    out_ << headerLine(columns);
  }
  void rows(const std::vector<std::vector<tsql::Value>>& block) override {
    for (const auto& row : block) out_ << rowLine(row);
  }

 private:
  std::ostream& out_;
  bool any_ = false;
};

// The database whose batch runs now, for stopRunningBatch.
std::atomic<tsql::Database*> gRunningBatch{nullptr};

}  // namespace

void Interpreter::stopRunningBatch() {
  if (tsql::Database* db = gRunningBatch.load()) db->stop(tsql::Database::Stop::Cancel);
}

void Interpreter::executeBatch(const ExecuteStatement& x) {
  std::string batch = com::toString(eval(*x.batch));
  std::shared_ptr<tsql::Database> db = databaseSource_ ? databaseSource_() : nullptr;
  if (!db) com::raise(com::err::ObjectVariableNotSet, kSource, "No database is open");
  TablePrinter printer(out_);
  struct Running {
    tsql::Database& db;
    explicit Running(tsql::Database& d, double limit) : db(d) {
      db.setTimeLimit(limit);
      gRunningBatch.store(&db);
    }
    ~Running() {
      gRunningBatch.store(nullptr);
      db.setTimeLimit(0);  // the servers' own statements have no limit of oi's
    }
  } running(*db, timeLimit_);
  db->execute(batch, printer);
}

void Interpreter::dump(const DumpStatement& d) {
  com::ObjectPtr o = evalObject(*d.object);
  com::Variant names = com::getProperty(*o, "pvGetProperties");
  if (!names.isArray() || names.array().rank() != 1) com::raise(com::err::TypeMismatch, kSource);
  std::vector<std::string> fields;
  for (const com::Variant& n : names.array().elements()) fields.push_back(printText(n));
  out_ << tableLine(fields);
  while (!com::toBoolean(com::getProperty(*o, "pbEOF"))) {
    fields.clear();
    for (const com::Variant& n : names.array().elements())
      fields.push_back(printText(com::getProperty(*o, "pvProperty", {n})));
    out_ << tableLine(fields);
    std::vector<com::Variant> move{com::Variant(int32_t{3}), com::Variant(true)};
    com::call(*o, "gMove", move);
  }
}

}  // namespace oi
