// A whole settings file: loaded, and a loaded one saved and loaded back unchanged.
#include "catalogue/folder_settings.h"
#include "fuzz_file_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const kelvara::SettingsLoad first = kelvara::LoadSettings(fuzz::FileWith(data, size, "kash.csv"));
    if (!first.ok() || first.settings.ReadFromCdRom == 1) return 0; // the disc's folder replaces the stored one
    const QString copy = fuzz::FileWith(nullptr, 0, "kash-copy.csv");
    if (!kelvara::SaveSettings(first.settings, copy).isEmpty()) return 0;
    const kelvara::SettingsLoad again = kelvara::LoadSettings(copy);
    if (!again.ok() || again.settings.ViewerPath != first.settings.ViewerPath ||
        again.settings.MapFolder != first.settings.MapFolder || again.settings.CdDrive != first.settings.CdDrive ||
        again.settings.ReadFromCdRom != first.settings.ReadFromCdRom)
        __builtin_trap();
    return 0;
}
