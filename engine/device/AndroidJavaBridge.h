#pragma once
// The bridge to Android's Java classes, as a stand-in: desktop builds have
// no Java, so every construction, call and static read is logged as
// "AndroidJava: <class>.<method>(<args>)", recorded, and answers with an
// empty value (objects come back as stand-ins of the class asked for).
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class AndroidJavaObject;
using JavaValue =
    std::variant<std::monostate, bool, int, float, std::string, std::shared_ptr<AndroidJavaObject>>;

class AndroidJavaObject {
 public:
  // A new Java object: logs "new <class>(<args>)".
  explicit AndroidJavaObject(std::string className, std::vector<JavaValue> args = {});
  virtual ~AndroidJavaObject() = default;

  const std::string& className() const { return className_; }

  void Call(const std::string& method, std::vector<JavaValue> args = {});
  // A call that returns an object of returnClass.
  std::shared_ptr<AndroidJavaObject> CallObject(const std::string& method, std::vector<JavaValue> args = {},
                                                const std::string& returnClass = "java.lang.Object");
  void CallStatic(const std::string& method, std::vector<JavaValue> args = {});
  std::shared_ptr<AndroidJavaObject> CallStaticObject(const std::string& method,
                                                      std::vector<JavaValue> args = {},
                                                      const std::string& returnClass = "java.lang.Object");
  // A static field; the stand-in answers with its full name as a string
  // ("android.content.Intent.ACTION_SEND"), which reads well in the log.
  JavaValue GetStatic(const std::string& field);
  std::shared_ptr<AndroidJavaObject> GetStaticObject(const std::string& field,
                                                     const std::string& returnClass = "java.lang.Object");

 protected:
  struct NoConstructorLog {};
  AndroidJavaObject(std::string className, NoConstructorLog) : className_(std::move(className)) {}

 private:
  std::string className_;
};

// A Java class, for its static members; opening it constructs nothing.
class AndroidJavaClass : public AndroidJavaObject {
 public:
  explicit AndroidJavaClass(std::string className);
};

struct AndroidJavaBridge {
  // False on every desktop build: the calls above only log.
  static bool IsAvailable() { return false; }
  // The running activity, as the Android player hands it out.
  static std::shared_ptr<AndroidJavaObject> CurrentActivity();
  // Every call logged so far, without the "AndroidJava: " prefix.
  static const std::vector<std::string>& Calls();
  static void ClearCalls();
};

}  // namespace engine
