/*
 * Turns each simulated Java operation into one line of text, logs it and appends it to a single
 * list shared by the whole process. The public methods build the qualified name, Describe renders
 * the arguments, and Record or RecordField stores the result. Objects handed back are created
 * through AndroidJavaClass, whose constructor records nothing, so a chain of calls leaves one
 * entry per call.
 */
#include "engine/device/AndroidJavaBridge.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

std::vector<std::string>& Recorded() {
  static std::vector<std::string> calls;
  return calls;
}

// Floats print with six decimals, so 1.5f becomes 1.500000. An empty value and a null object
// pointer both print as null.
std::string Describe(const JavaValue& value) {
  struct Printer {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return std::to_string(f); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const std::shared_ptr<AndroidJavaObject>& o) const {
      return o ? "<" + o->className() + ">" : "null";
    }
  };
  return std::visit(Printer{}, value);
}

// Arguments 1 and true after the name "a.B.c" give "a.B.c(1, true)". An empty list still gives
// "()", which tells a call from a field read in the record.
void Record(const std::string& what, const std::vector<JavaValue>& args) {
  std::string line = what + "(";
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + Describe(args[i]);
  line += ")";
  Log::Info("AndroidJava: " + line);
  Recorded().push_back(line);
}

void RecordField(const std::string& what) {
  Log::Info("AndroidJava: " + what);
  Recorded().push_back(what);
}

}  // namespace

AndroidJavaObject::AndroidJavaObject(std::string className, std::vector<JavaValue> args)
    : className_(std::move(className)) {
  // Uses the member because the parameter of nearly the same name has already been moved from.
  Record("new " + className_, args);
}

void AndroidJavaObject::Call(const std::string& method, std::vector<JavaValue> args) {
  Record(className_ + "." + method, args);
}

std::shared_ptr<AndroidJavaObject> AndroidJavaObject::CallObject(const std::string& method,
                                                                 std::vector<JavaValue> args,
                                                                 const std::string& returnClass) {
  Record(className_ + "." + method, args);
  // Making a plain AndroidJavaObject here would add a "new" line for an object the caller never
  // constructed.
  return std::make_shared<AndroidJavaClass>(returnClass);
}

void AndroidJavaObject::CallStatic(const std::string& method, std::vector<JavaValue> args) {
  Record(className_ + "." + method, args);
}

std::shared_ptr<AndroidJavaObject> AndroidJavaObject::CallStaticObject(const std::string& method,
                                                                       std::vector<JavaValue> args,
                                                                       const std::string& returnClass) {
  Record(className_ + "." + method, args);
  return std::make_shared<AndroidJavaClass>(returnClass);
}

JavaValue AndroidJavaObject::GetStatic(const std::string& field) {
  RecordField(className_ + "." + field);
  return className_ + "." + field;
}

std::shared_ptr<AndroidJavaObject> AndroidJavaObject::GetStaticObject(const std::string& field,
                                                                      const std::string& returnClass) {
  RecordField(className_ + "." + field);
  return std::make_shared<AndroidJavaClass>(returnClass);
}

// The tag selects the protected base constructor, which skips Record.
AndroidJavaClass::AndroidJavaClass(std::string className)
    : AndroidJavaObject(std::move(className), NoConstructorLog{}) {}

// Each call adds a field-read entry to the record. The result holds its own class name, so it
// outlives the temporary class object.
std::shared_ptr<AndroidJavaObject> AndroidJavaBridge::CurrentActivity() {
  return AndroidJavaClass("com.touchriddles.player.GameActivity")
      .GetStaticObject("currentActivity", "android.app.Activity");
}

// This is the live list, not a snapshot: later calls extend it and ClearCalls empties it.
const std::vector<std::string>& AndroidJavaBridge::Calls() { return Recorded(); }

void AndroidJavaBridge::ClearCalls() { Recorded().clear(); }

}  // namespace engine
