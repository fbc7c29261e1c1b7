#include "platform/navigation/NavMeshSource.h"

// Plain data: NavMesh reads the sources when it builds.
