#include "haul/render/WorldText.h"

namespace haul {

void WorldText::Fields(FieldTable<WorldText>& t) {
  t.Field("text", &WorldText::text)
      .Field("fontSize", &WorldText::fontSize)
      .Field("characterSize", &WorldText::characterSize)
      .Field("color", &WorldText::color);
}

}  // namespace haul
