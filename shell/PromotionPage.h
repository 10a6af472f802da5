#pragma once

#include <string>
#include <string_view>

// What the promotion page says, read as the server writes it: the body split at every
// comma, nothing trimmed, so spaces and line breaks stay part of the fields and two commas in
// a row give an empty one. The first four fields count; any after them are ignored.
struct PromotionPage {
  static constexpr std::string_view kDirectOpening = "evet";

  bool empty = true;       // no promotion: an empty body, or fewer than four fields
  std::size_t fields = 0;  // how many the body held
  std::string marketlink;  // 0: opened by a touch on the picture
  std::string url;         // 1: the picture's address
  std::string direklink;   // 2: the promoted product's id
  std::string direk;       // 3: exactly "evet" asks for the store page at once

  static PromotionPage Read(std::string_view body);

  // The page asks for the store page at once and names a product id that may be used as a
  // preference key and put into a store link: letters, digits, "." and "_", at most 128.
  bool AsksDirectOpening() const;
  bool AsksDirectOpeningOfNoStoreId() const;
};
