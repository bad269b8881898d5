// The player record file through the game's loader. Promises under test: any file text loads
// without a crash; a text the parser accepts loads as the file itself, and one it refuses is kept
// aside unchanged while the game goes on from a new record; whatever loaded saves and loads again
// to the same record text.
#include "FuzzTarget.h"
#include "FuzzSupport.h"

#include "core/Clock.h"
#include "player/GameDataFile.h"
#include "storage/Files.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    tn::Clock::SetVirtual(true);
    tn::Clock::Set(tn::DateTime::FromParts(2026, 12, 23, 9, 0, 0));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path dir = fs::path(fuzz::ScratchDir()) / "record";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "GameData.txt").string();
    if (!tn::Files::WriteAtomic(path, text)) fuzz::Fail("cannot write " + path);

    GameData parsed;
    std::string why;
    const bool accepted = GameDataFile::Parse(text, parsed, &why);
    const GameDataFile::LoadResult loaded = GameDataFile::Load(path);
    const std::string loadedText = GameDataFile::ToText(loaded.data);

    if (accepted) {
        if (loaded.source != GameDataFile::Source::File) fuzz::Fail("an accepted record did not load from the file");
        if (loadedText != GameDataFile::ToText(parsed)) fuzz::Fail("the loader and the parser disagree");
    } else {
        if (loaded.source != GameDataFile::Source::NewAfterDamage)
            fuzz::Fail("a refused record (" + why + ") did not start a new one");
        if (loaded.keptAsidePath.empty() || tn::Files::ReadAll(loaded.keptAsidePath) != text)
            fuzz::Fail("a refused record was not kept aside unchanged");
        if (loadedText != GameDataFile::ToText(GameData{})) fuzz::Fail("a new record after damage is not the default one");
    }

    // What was loaded survives a save and a load, byte for byte.
    if (!GameDataFile::Save(path, loaded.data)) fuzz::Fail("cannot save the loaded record");
    const GameDataFile::LoadResult again = GameDataFile::Load(path);
    if (again.source != GameDataFile::Source::File)
        fuzz::Fail("a saved record does not load from its file", {fuzz::Shown(loadedText)});
    if (GameDataFile::ToText(again.data) != loadedText)
        fuzz::Fail("a record changed through save and load", {fuzz::Shown(loadedText), fuzz::Shown(GameDataFile::ToText(again.data))});
    return 0;
}
