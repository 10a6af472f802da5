/*
 * Holds the decoded rasters, keeping PictureCache out of the public header.
 */
#pragma once

#include <vector>

#include "PictureCache.h"
#include "haul/render/PicturePreload.h"

namespace haul {

struct PicturePreload::Impl {
  std::vector<PictureCache::Decoded> decoded;
};

}  // namespace haul
