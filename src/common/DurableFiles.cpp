/*
 * Makes the error code for a path that is not a regular file.
 */
#include "common/DurableFiles.h"

#include "common/Tekst.h"

namespace km {

namespace {

class DatafilKategori : public std::error_category {
public:
    const char* name() const noexcept override { return "datafil"; }
    std::string message(int) const override { return Tr("Filer", "Filen er ikke en almindelig fil"); }
};

} // namespace

std::error_code IkkeAlmindeligFil() {
    // One shared object, since error codes are equal only when their category is the same object.
    static const DatafilKategori kategori;
    return std::error_code(1, kategori);
}

} // namespace km
