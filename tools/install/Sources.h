#pragma once
// The installation's record of its sources (core/Sources.h), by the names the
// installer uses.
#include "Walk.h"

#include "core/Sources.h"

namespace install {

using core::FormatSources;
using core::kSourcesFile;
using core::ParseSources;
using core::SourcePhoto;
using core::Sources;

} // namespace install
