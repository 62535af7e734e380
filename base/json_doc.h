#pragma once
// One parsed JSON document, queried by paths such as "user.properties[0].name".
// Results come back as text or numbers. Nothing throws: a document whose parse
// failed answers every query with "", 0, false or an empty list.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace brisklet {

class JsonDoc {
 public:
  // Value kinds reported by kind_of.
  enum Kind { nothing = 0, number = 2, object = 4, array = 5, string = 6 };

  JsonDoc() { reset(); }

  void reset();  // root becomes {}
  // Replaces the root with the text's value: UTF-8, or GB18030 when the bytes
  // are not UTF-8. False (root null) on a syntax error, on nesting deeper than
  // max_depth, on a text longer than max_document_bytes, or when the value is
  // null. The same limits hold for every text taken as JSON below.
  bool parse(std::string_view text);
  std::string to_json() const;

  void set_text(std::string_view path, std::string_view value);
  void set_json(std::string_view path, std::string_view json_text);
  void set_number(std::string_view path, double value);
  double get_number(std::string_view path) const;
  std::string get_json(std::string_view path) const;
  // as_json false: the characters of a string value, "" for anything else.
  // as_json true: the compact JSON text of any value, "" when there is none.
  std::string get_text(std::string_view path, bool as_json = false) const;
  JsonDoc get_doc(std::string_view path) const;
  // Element count of an array, character count of a string, else 0.
  int length(std::string_view path = {}) const;
  void append(std::string_view value, std::string_view path, bool as_json = false);
  JsonDoc get_element_doc(int index, std::string_view path = {}) const;
  std::string get_element_text(int index, std::string_view path = {}, bool as_json = false) const;
  void set_element(int index, std::string_view value, bool as_json = false);
  void remove_element(int index);
  void reset_as(int kind);  // {} for 0 or 4, [] for 5
  void set_root(std::string_view value, bool as_json = false);
  bool has(std::string_view path) const;
  // Member names in document order; "0", "1", … for an array.
  std::vector<std::string> keys(std::string_view path = {}) const;
  int kind_of(std::string_view path) const;
  // The whole parsed value, for readers that walk a document themselves.
  const nlohmann::ordered_json& root() const { return root_; }

  static constexpr int max_depth = 512;

 private:
  using Value = nlohmann::ordered_json;
  const Value* find(std::string_view path, bool allow_root) const;
  Value* find_for_write(std::string_view path);
  Value* walk(std::string_view path, bool create_last);
  void assign(std::string_view path, Value value);
  static bool parse_value(std::string_view text, Value& out);
  static std::string text_of(const Value* v, bool as_json);

  Value root_;
};

}  // namespace brisklet
