#include "engine/res/LimitedJson.h"

#include <utility>

#include "engine/res/DataLimits.h"

namespace engine {
namespace {

using nlohmann::json;

// nlohmann reports "[json.exception.parse_error.101] parse error at line 3,
// column 14: syntax error while parsing ..."; keep only what went wrong.
std::string ParserReason(const std::string& what) {
  const size_t column = what.find("column ");
  size_t start = column == std::string::npos ? std::string::npos : what.find(": ", column);
  if (start == std::string::npos) start = what.find("] ");
  return start == std::string::npos ? what : what.substr(start + 2);
}

std::string EscapePointerStep(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Builds the value event by event, like nlohmann's own DOM parser, while
// keeping the path of every open container and checking depth and length.
class LimitedBuilder {
 public:
  LimitedBuilder(const std::string& text, json& root, JsonParseFault& fault,
                 std::vector<std::string>* dropped)
      : text_(text), root_(root), fault_(fault), dropped_(dropped) {}

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(json::number_integer_t v) { return Value(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Value(v); }
  bool number_float(json::number_float_t v, const std::string&) { return Value(v); }
  bool string(json::string_t& v) { return Value(std::move(v)); }
  bool binary(json::binary_t& v) { return Value(std::move(v)); }

  bool start_object(std::size_t) { return Open(json::value_t::object); }
  bool start_array(std::size_t) { return Open(json::value_t::array); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(json::string_t& k) {
    if (skipping_ > 0) return true;
    keys_.back() = k;
    member_ = &(*stack_.back())[k];
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    // position is the count of characters read, the offending one last.
    const size_t offending = position == 0 ? 0 : std::min(position - 1, text_.size());
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offending; ++i) {
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    fault_.line = line;
    fault_.column = static_cast<int>(offending - lineStart + 1);
    fault_.reason = ParserReason(ex.what());
    return false;
  }

 private:
  // The path of the value about to be added (or of the container at depth).
  std::vector<std::string> PathOfNext() const {
    std::vector<std::string> steps;
    for (size_t i = 0; i < stack_.size(); ++i) {
      // An open container inside an array is its last element; the next
      // value of the innermost array comes after its last.
      const bool innermost = i + 1 == stack_.size();
      if (stack_[i]->is_array())
        steps.push_back(std::to_string(stack_[i]->size() - (innermost ? 0 : 1)));
      else
        steps.push_back(EscapePointerStep(keys_[i]));
    }
    return steps;
  }

  // A value beyond the limits: a member of a top-level object is dropped
  // when the caller asked for that, anything else stops the parse. A list
  // too long is named by its own path, a container too deep by the path of
  // the one being opened (openingNow).
  bool Refuse(const std::string& reason, bool listTooLong, int openingNow) {
    std::vector<std::string> steps = PathOfNext();
    const bool droppable = dropped_ && stack_.size() >= 2 && stack_.front() == &root_ && root_.is_object();
    if (!droppable) {
      if (listTooLong && !steps.empty()) steps.pop_back();
      fault_.path = ShortJsonPath(steps);
      fault_.reason = reason;
      return false;
    }
    const std::string key = keys_.front();
    dropped_->push_back(key);
    // Containers still open inside the member, plus the one being opened.
    skipping_ = static_cast<int>(stack_.size()) - 1 + openingNow;
    stack_.resize(1);
    keys_.resize(1);
    root_.erase(key);
    member_ = nullptr;
    return true;
  }

  static std::string TooLong() {
    return "a list longer than " + std::to_string(limits::kMaxListLength) + " elements";
  }

  bool LengthOk() {
    if (stack_.empty() || !stack_.back()->is_array()) return true;
    if (stack_.back()->size() < limits::kMaxListLength) return true;
    return false;
  }

  template <class V>
  json* Add(V&& v) {
    if (stack_.empty()) {
      root_ = json(std::forward<V>(v));
      return &root_;
    }
    if (stack_.back()->is_array()) {
      stack_.back()->emplace_back(std::forward<V>(v));
      return &stack_.back()->back();
    }
    *member_ = json(std::forward<V>(v));
    return member_;
  }

  template <class V>
  bool Value(V&& v) {
    if (skipping_ > 0) return true;
    if (!LengthOk()) return Refuse(TooLong(), true, 0);
    Add(std::forward<V>(v));
    return true;
  }

  bool Open(json::value_t kind) {
    if (skipping_ > 0) {
      ++skipping_;
      return true;
    }
    if (!LengthOk()) return Refuse(TooLong(), true, 1);
    if (static_cast<int>(stack_.size()) >= limits::kMaxJsonDepth)
      return Refuse("nested deeper than " + std::to_string(limits::kMaxJsonDepth) + " levels", false, 1);
    stack_.push_back(Add(kind));
    keys_.emplace_back();
    return true;
  }

  bool Close() {
    if (skipping_ > 0) {
      --skipping_;
      return true;
    }
    stack_.pop_back();
    keys_.pop_back();
    return true;
  }

  const std::string& text_;
  json& root_;
  JsonParseFault& fault_;
  std::vector<std::string>* dropped_;
  std::vector<json*> stack_;       // open containers, outermost first
  std::vector<std::string> keys_;  // the current key of each open object
  json* member_ = nullptr;         // the object member the next value fills
  int skipping_ = 0;               // containers still open in a dropped member
};

bool Parse(const std::string& text, json& out, JsonParseFault& fault, std::vector<std::string>* dropped) {
  fault = {};
  json built;
  LimitedBuilder builder(text, built, fault, dropped);
  const bool ok = json::sax_parse(text, &builder, json::input_format_t::json, /*strict=*/true);
  if (!ok || fault.failed()) {
    if (!fault.failed()) fault.reason = "not JSON";
    return false;
  }
  out = std::move(built);
  return true;
}

}  // namespace

std::string JsonParseFault::Describe() const {
  if (line > 0) return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
  return (path.empty() ? std::string("/") : path) + ": " + reason;
}

std::string ShortJsonPath(const std::vector<std::string>& steps) {
  constexpr size_t kHead = 8, kTail = 4;
  std::string out;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps.size() > kHead + kTail + 1 && i == kHead) {
      out += "/...";
      i = steps.size() - kTail - 1;
      continue;
    }
    out += "/" + steps[i];
  }
  return out;
}

bool ParseJsonWithinLimits(const std::string& text, json& out, JsonParseFault& fault) {
  return Parse(text, out, fault, nullptr);
}

bool ParseJsonObjectDroppingOversized(const std::string& text, json& out, JsonParseFault& fault,
                                      std::vector<std::string>& dropped) {
  dropped.clear();
  return Parse(text, out, fault, &dropped);
}

}  // namespace engine
