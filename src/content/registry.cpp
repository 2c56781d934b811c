#include "content/registry.h"

namespace content {

void RegisterAll() {
  // Each subsystem's scenes and templates are registered here as they arrive.
}

}  // namespace content
