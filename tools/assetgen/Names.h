#pragma once
// The generator reads the shared asset names as assetgen::names.
#include "assetnames/AssetNames.h"

namespace assetgen {
namespace names = ::assetnames;
}  // namespace assetgen
