#include "trailer/k_EngancheCamion.h"

void k_EngancheCamion::Fields(haul::FieldTable<k_EngancheCamion>& t) {
  t.Field("texturatDesenganchar", &k_EngancheCamion::texturatDesenganchar)
      .Field("permitirEnganchar", &k_EngancheCamion::permitirEnganchar)
      .Field("enganchado", &k_EngancheCamion::enganchado)
      .Field("cfgJoint", &k_EngancheCamion::cfgJoint)
      .Field("engancheCamion", &k_EngancheCamion::engancheCamion)
      .Field("guiEnganche", &k_EngancheCamion::guiEnganche)
      .Field("texturaEnganchar", &k_EngancheCamion::texturaEnganchar);
}
