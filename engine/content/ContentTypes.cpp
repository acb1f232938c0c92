// Registration of the content folder's types: it defines none of its own (scenes and templates are
// made of the other folders' components).
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterContentTypes(TypeRegistry& r) {
    (void)r;
}

}  // namespace engine
