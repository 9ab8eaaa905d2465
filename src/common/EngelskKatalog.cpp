#include "common/Tekst.h"

// Until the English .ts file is compiled into this table at build time, the catalogue is empty and every
// text stays Danish.
namespace km {

std::span<const KatalogPost> EngelskKatalog() {
    return {};
}

} // namespace km
