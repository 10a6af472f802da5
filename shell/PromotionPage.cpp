/*
 * Splits the promotion page's text into its fields and decides whether it asks for a store page at
 * once.
 */
#include "shell/PromotionPage.h"

#include <haul/web/UrlPolicy.h>

PromotionPage PromotionPage::Read(std::string_view body) {
  PromotionPage page;
  if (body.empty()) return page;
  std::string* const slots[] = {&page.marketlink, &page.url, &page.direklink, &page.direk};
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = body.find(',', start);
    const std::string_view field =
        body.substr(start, comma == std::string_view::npos ? body.npos : comma - start);
    if (page.fields < std::size(slots)) *slots[page.fields] = std::string(field);
    ++page.fields;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  page.empty = page.fields < std::size(slots);
  if (page.empty) {
    // A short page promotes nothing, so none of it is kept.
    PromotionPage nothing;
    // The count survives so that the caller can tell a short page from an empty body, as debe does
    // for its log.
    nothing.fields = page.fields;
    return nothing;
  }
  return page;
}

bool PromotionPage::AsksDirectOpening() const {
  return !empty && direk == kDirectOpening && haul::UrlPolicy::IsPackageId(direklink);
}

bool PromotionPage::AsksDirectOpeningOfNoStoreId() const {
  return !empty && direk == kDirectOpening && !haul::UrlPolicy::IsPackageId(direklink);
}
