#pragma once

#include "package/client/COXLFile.h"

// The factory of packages stored as a folder tree holding the package document.
egrt::IOXLContainerFactory* getExplodedOXLContainerFactory();
