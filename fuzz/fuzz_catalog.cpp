// A whole catalogue file: loaded, and when it loads and can be saved, saved and loaded back unchanged.
#include "catalogue/sheet_catalog.h"
#include "fuzz_file_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const kelvara::CatalogLoad first = kelvara::LoadCatalog(fuzz::FileWith(data, size, "Myzumei.csv"));
    if (!first.ok() || !kelvara::CatalogSaveProblem(first.catalog, QString()).isEmpty()) return 0;
    const QString copy = fuzz::FileWith(nullptr, 0, "Myzumei-copy.csv");
    if (!kelvara::SaveCatalog(first.catalog, copy).isEmpty()) return 0; // a name the code page cannot hold
    const kelvara::CatalogLoad again = kelvara::LoadCatalog(copy);
    if (!again.ok() || again.catalog.codes != first.catalog.codes || again.catalog.names != first.catalog.names ||
        again.catalog.owned != first.catalog.owned)
        __builtin_trap();
    return 0;
}
