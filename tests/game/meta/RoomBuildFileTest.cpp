// The build files: the exact text, where they live, interrupted and damaged files, and a file that no
// longer matches the catalogue.
#include "game/meta/MetaFixture.h"

#include "lobby/RoomProgressCheck.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>

using namespace tn;

namespace metatest {

constexpr const char* kRoomBuildTwoMetas =
    R"({"isCleaned":true,"metaBuildDataList":{"target":[{"isBuilt":true,"canBuild":true,"isListedUp":false,)"
    R"("isDefaultSettingObj":false},{"isBuilt":false,"canBuild":false,"isListedUp":false,"isDefaultSettingObj":false}]}})";

using RoomBuildFileTest = MetaTest;

TEST_F(RoomBuildFileTest, TwoMetaTextRoundTripsExactlyThroughTheFile) {
    RoomBuildData parsed;
    ASSERT_TRUE(RoomBuildFile::Parse(kRoomBuildTwoMetas, parsed));
    ASSERT_EQ(parsed.metaBuildDataList.target.size(), 2u);
    EXPECT_TRUE(parsed.isCleaned);
    EXPECT_EQ(parsed.metaBuildDataList.target[0], MetaBuildData(true, true, false));
    EXPECT_EQ(parsed.metaBuildDataList.target[1], MetaBuildData());
    EXPECT_EQ(RoomBuildFile::ToText(parsed), kRoomBuildTwoMetas);

    const std::string path = RoomBuildFile::PathFor(kLiam);
    EXPECT_EQ(path, data.Path() + "/RoomBuildData/Liam's room.txt");
    ASSERT_TRUE(RoomBuildFile::Save(path, parsed));  // the directory is made on the way
    EXPECT_EQ(Files::ReadAll(path).value_or(""), kRoomBuildTwoMetas);
    const RoomBuildFile::LoadResult back = RoomBuildFile::Load(path);
    EXPECT_EQ(back.source, RoomBuildFile::Source::File);
    EXPECT_EQ(RoomBuildFile::ToText(back.data), kRoomBuildTwoMetas);
}

// Every record save saves the room too: a file that already holds the text is left as it stands
// (no new file is put in its place), and any change is written.
TEST_F(RoomBuildFileTest, SavingTheTextTheFileAlreadyHoldsLeavesTheFileAsItStands) {
    RoomBuildData parsed;
    ASSERT_TRUE(RoomBuildFile::Parse(kRoomBuildTwoMetas, parsed));
    const std::string path = RoomBuildFile::PathFor(kLiam);
    ASSERT_TRUE(RoomBuildFile::Save(path, parsed));
    auto inode = [&path] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const auto first = inode();
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(RoomBuildFile::Save(path, parsed));
    EXPECT_EQ(inode(), first) << "the same text: not replaced";

    parsed.metaBuildDataList.target[1].isBuilt = true;
    EXPECT_TRUE(RoomBuildFile::Save(path, parsed));
    EXPECT_NE(inode(), first) << "a change is written, by a new file renamed over the old";
    EXPECT_EQ(Files::ReadAll(path).value_or(""), RoomBuildFile::ToText(parsed));

    ASSERT_TRUE(std::filesystem::remove(path));
    EXPECT_TRUE(RoomBuildFile::Save(path, parsed));
    EXPECT_EQ(Files::ReadAll(path).value_or(""), RoomBuildFile::ToText(parsed)) << "a missing file is written again";
}

TEST_F(RoomBuildFileTest, UnstartedRoomSavesNotCleanedAndAnEmptyListAndShowsThePreviewAgain) {
    MakeUI();
    MetaManager* m = MakeManager();
    m->SetMetaListDict(false);
    EXPECT_TRUE(m->metaListDict.empty());
    m->SaveMetaBuildDatas();
    EXPECT_EQ(Files::ReadAll(BuildFile(kLiam)).value_or("missing"), R"({"isCleaned":false,"metaBuildDataList":{"target":[]}})");

    m->ResetDatasAfterLoadDatasFromCloud();
    EXPECT_FALSE(m->IsRoomBuildStarted(false));
    EXPECT_TRUE(static_cast<bool>(m->ShowWholeMetaDissolving));
}

TEST_F(RoomBuildFileTest, StartedRoomSavesEveryVariantSpotBySpotUnderTheRoomsOwnName) {
    MakeUI();
    MetaManager* m = MakeManager();
    m->GetCurrentBuildingRoom()->isBuildStarted = true;
    m->SetMetaListDict(false);
    m->BuildMeta(m->FindMetas("Rug")->at(1), false);
    m->SaveMetaBuildDatas();
    EXPECT_TRUE(std::filesystem::exists(data.Path() + "/RoomBuildData/Liam's room.txt"));
    // Rug_2 built; its children Bed (old bed pre-placed) and Lamp unlocked.
    EXPECT_EQ(Files::ReadAll(BuildFile(kLiam)).value_or(""),
              FileText(true, {"0100", "1100", "0101", "0100", "0100", "0100"}));
}

TEST_F(RoomBuildFileTest, SaveCutOffBeforeItsRenameLeavesTheOldFileToReadAndItsTempIsCleared) {
    const std::string old = FileText(true, {"1100", "0100", "0101", "0100", "0100", "0100"});
    WriteBuildFile(kLiam, old);
    // What a save killed before its rename leaves: a half-written temp file beside the whole old one.
    const std::string temp = data.Write("RoomBuildData/Liam's room.txt.tmp-4242-7", R"({"isCleaned":false,"metaBu)");
    ASSERT_TRUE(Files::IsTempName(std::filesystem::path(temp).filename().string()));

    MakeUI();
    MetaManager* m = MakeManager();
    EXPECT_TRUE(m->GetCurrentBuildingRoom()->isBuildStarted);
    m->SetMetaListDict(false);
    EXPECT_TRUE(m->FindMetas("Rug")->at(0).buildData->isBuilt);
    EXPECT_FALSE(Files::Exists(temp));
    EXPECT_EQ(Files::ReadAll(BuildFile(kLiam)).value_or(""), old);
}

TEST_F(RoomBuildFileTest, DamagedFileIsKeptAsideAndTheRoomGoesOnFromItsDefinitions) {
    for (const std::string& bad : {std::string("{\"isCleaned\":true,\"metaBuild"), std::string("[1,2]"),
                                  std::string(R"({"isCleaned":true,"metaBuildDataList":{"target":7}})"),
                                  std::string(R"({"isCleaned":"yes"})")}) {
        SCOPED_TRACE(bad);
        std::filesystem::remove_all(data / "RoomBuildData");
        WriteBuildFile(kLiam, bad);
        log.Clear();
        MakeUI();
        MetaManager* m = MakeManager();
        m->ResetDatasAfterLoadDatasFromCloud();
        const RoomSO* room = m->GetCurrentBuildingRoom();
        EXPECT_FALSE(room->isBuildStarted);
        EXPECT_TRUE(room->metaBuildDataList.empty());
        std::vector<std::string> aside;
        for (const std::string& name : Files::ListFiles(data / "RoomBuildData"))
            if (name.starts_with("Liam's room.txt.corrupt-")) aside.push_back(name);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Files::ReadAll(data / ("RoomBuildData/" + aside[0])).value_or(""), bad);
        EXPECT_FALSE(Files::Exists(BuildFile(kLiam)));
        EXPECT_FALSE(log.Problems().empty());
    }
}

TEST_F(RoomBuildFileTest, FileThatCannotBeReadIsNeverSavedOverUntilItCanBeReadAgain) {
    const std::string kept = FileText(true, {"1100", "0100", "0101", "0100", "0100", "0100"});
    WriteBuildFile(kLiam, kept);
    const std::string path = BuildFile(kLiam);
    Files::SetReadFault([path](const std::string& p) { return p == path ? EACCES : 0; });
    MakeUI();
    MetaManager* m = MakeManager();
    EXPECT_FALSE(m->GetCurrentBuildingRoom()->isBuildStarted);
    m->SaveMetaBuildDatas();
    Files::SetReadFault(nullptr);
    EXPECT_EQ(Files::ReadAll(path).value_or(""), kept);

    m->ResetDatasAfterLoadDatasFromCloud();
    EXPECT_TRUE(m->GetCurrentBuildingRoom()->isBuildStarted);
    m->SetMetaListDict(false);
    m->FindMetas("Rug")->at(1).buildData->isBuilt = true;
    m->SaveMetaBuildDatas();
    EXPECT_NE(Files::ReadAll(path).value_or(""), kept);
}

TEST_F(RoomBuildFileTest, StartedRoomSavedBeforeItIsListedKeepsItsProgress) {
    const std::string progress = FileText(true, {"1100", "0100", "0101", "0100", "0100", "0100"});
    WriteBuildFile(kLiam, progress);
    MakeUI();
    MetaManager* m = MakeManager();
    m->SaveMetaBuildDatas();  // e.g. the app paused in a level before the lobby listed the room
    EXPECT_EQ(Files::ReadAll(BuildFile(kLiam)).value_or(""), progress);

    // Straight after a cloud restore the old listing is gone too.
    m->SetMetaListDict(false);
    const std::string restored = FileText(true, {"0100", "1100", "0101", "0100", "0100", "0100"});
    WriteBuildFile(kLiam, restored);
    m->ResetDatasAfterLoadDatasFromCloud();
    m->SaveMetaBuildDatas();
    EXPECT_EQ(Files::ReadAll(BuildFile(kLiam)).value_or(""), restored);
}

TEST_F(RoomBuildFileTest, GoingToTheBackgroundSavesTheRoomOnlyWhileASceneIsThere) {
    MetaManager* m = MakeManager();
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_FALSE(Files::Exists(BuildFile(kLiam)));
    MakeUI();
    Application::SetPaused(true);
    EXPECT_TRUE(Files::Exists(BuildFile(kLiam)));
    Application::SetPaused(false);
    (void)m;
}

// Three pieces saved, then a broken room definition (a content overlay): the room shows nothing and
// saves nothing, so the pieces are there again once the definition is whole.
TEST_F(RoomBuildFileTest, ARoomWhoseDefinitionFailsToLoadNeverSavesOverItsFile) {
    const std::string good = Files::ReadAll(root / "Room/Liam's room.json").value_or("");
    const std::string saved = FileText(true, {"0100", "1100", "0101", "0100", "1100", "1100"});
    const std::pair<const char*, const char*> definitions[] = {
        {"not JSON", R"({"name": )"},
        {"not a room", R"({"name":"Liam's room","metaNameList":5})"},
        {"missing", nullptr},
    };
    for (const auto& [name, text] : definitions) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        std::filesystem::remove_all(data / "RoomBuildData");
        WriteBuildFile(kLiam, saved);
        if (text) root.Write("Room/Liam's room.json", text);
        else std::filesystem::remove(root / "Room/Liam's room.json");
        log.Clear();
        MetaTestUIManager* ui = MakeUI(1, 3);
        MetaManager* m = MakeManager();
        m->ResetDatasAfterLoadDatasFromCloud();
        EXPECT_FALSE(m->IsRoomLoaded(kLiam));
        EXPECT_TRUE(m->IsRoomLoaded(kNoah));
        m->SetMetaListDict(false);
        m->SaveMetaBuildDatas();
        Application::SetPaused(true);  // the record's save saves the room too
        Application::SetPaused(false);
        EXPECT_EQ(Files::ReadAll(BuildFile(kLiam)).value_or(""), saved);
        EXPECT_FALSE(RoomProgressCheck::Apply(ui->gameData, *m));
        EXPECT_EQ(ui->gameData.builtCountInRoom, 3) << "nothing to count the pieces against";
        size_t told = 0;
        for (const std::string& line : log.Problems()) told += line.find("is not saved in this run") != std::string::npos;
        EXPECT_EQ(told, 1u) << "once, however often the room is saved";

        root.Write("Room/Liam's room.json", good);
        m->ResetDatasAfterLoadDatasFromCloud();
        ASSERT_TRUE(m->IsRoomLoaded(kLiam));
        m->SetMetaListDict(false);
        ASSERT_TRUE(m->FindMetas("Rug") && m->FindMetas("Lamp"));
        EXPECT_TRUE(m->FindMetas("Rug")->at(1).buildData->isBuilt);
        EXPECT_TRUE(m->FindMetas("Lamp")->at(0).buildData->isBuilt);
    }
}

// Every save leaves the room's backup beside its file; a file damaged, gone or unreadable is then
// read from the backup, which is put back in its place unless the file must be left alone.
TEST_F(RoomBuildFileTest, ARoomFileThatIsDamagedMissingOrUnreadableGoesOnFromItsBackup) {
    const std::string progress = FileText(true, {"0100", "1100", "0101", "0100", "1100", "1100"});
    RoomBuildData record;
    ASSERT_TRUE(RoomBuildFile::Parse(progress, record));
    const std::string path = BuildFile(kLiam);
    const std::string backup = RoomBuildFile::BackupPath(path);
    EXPECT_EQ(backup, data / "RoomBuildData/Liam's room.bak.txt");
    struct Case {
        const char* name;
        std::function<void()> spoil;
        int readError;   // for the file, while it loads
        bool putBack;    // the backup's text is in the file's place afterwards
    };
    const std::string damaged = R"({"isCleaned":true,"metaBuildDataList":{"tar)";
    const Case cases[] = {
        {"damaged", [&] { ASSERT_TRUE(Files::WriteAtomic(path, damaged)); }, 0, true},
        {"missing", [&] { Files::Delete(path); }, 0, true},
        {"unreadable", [] {}, EIO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::filesystem::remove_all(data / "RoomBuildData");
        ASSERT_TRUE(RoomBuildFile::Save(path, record));
        EXPECT_EQ(Files::ReadAll(backup).value_or(""), progress);
        c.spoil();
        log.Clear();
        MakeUI(1, 3);
        if (c.readError) Files::SetReadFault([&](const std::string& p) { return p == path ? c.readError : 0; });
        MetaManager* m = MakeManager();
        m->ResetDatasAfterLoadDatasFromCloud();
        Files::SetReadFault(nullptr);
        m->SetMetaListDict(false);
        ASSERT_TRUE(m->GetCurrentBuildingRoom()->isBuildStarted);
        EXPECT_TRUE(m->FindMetas("Rug")->at(1).buildData->isBuilt);
        EXPECT_TRUE(m->FindMetas("Lamp")->at(0).buildData->isBuilt);
        ASSERT_FALSE(log.Problems().empty());
        EXPECT_NE(log.Problems()[0].find("goes on from the backup"), std::string::npos) << log.Problems()[0];
        if (c.putBack) {
            EXPECT_EQ(Files::ReadAll(path).value_or(""), progress);
        }
        if (c.name == std::string("damaged")) {
            bool kept = false;
            for (const std::string& name : Files::ListFiles(data / "RoomBuildData"))
                if (name.starts_with("Liam's room.txt.corrupt-"))
                    kept = Files::ReadAll(data / ("RoomBuildData/" + name)).value_or("") == damaged;
            EXPECT_TRUE(kept) << "the damaged bytes are kept aside";
        }
        if (c.name == std::string("unreadable")) {
            // Never saved over in this run; the backup takes the progress meanwhile.
            m->FindMetas("Bed")->at(1).buildData->isBuilt = true;
            m->SaveMetaBuildDatas();
            EXPECT_EQ(Files::ReadAll(path).value_or(""), progress);
            EXPECT_NE(Files::ReadAll(backup).value_or(""), progress);
        }
    }
}

// A build file written before the content changed: matched by position, the rest from the definitions.
TEST_F(RoomBuildFileTest, FileThatNoLongerMatchesTheCatalogueKeepsTheSpotsThatDo) {
    struct Case {
        const char* name;
        std::vector<std::string> file;
        std::vector<std::string> expected;  // "bcld" per variant after matching
    };
    const Case cases[] = {
        // The last spot is new: it starts from its definition, and is open because its parent stands built.
        {"fewer", {"0100", "1100", "0101", "0100", "0100"}, {"0100", "1100", "0101", "0100", "0100", "0100"}},
        // Only the first spot survives; the built rug still opens both its children.
        {"much fewer", {"1100", "0100"}, {"1100", "0100", "0101", "0100", "0100", "0100"}},
        // Extra entries dropped; a pre-placed flag comes from the catalogue, not the file.
        {"more", {"0100", "1100", "0100", "0100", "0100", "1100", "1111"}, {"0100", "1100", "0101", "0100", "0100", "1100"}},
        // After a shift two variants of one spot read built: only the first stays built.
        // The spot opened on one variant opens on all of them.
        {"two built", {"1100", "1100", "0101"}, {"1100", "0100", "0101", "0100", "0100", "0100"}},
        // Nothing built: what the definitions lock stays locked.
        {"none built", {"0100", "0100", "0001"}, {"0100", "0100", "0001", "0000", "0000", "0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBuildFile(kLiam, FileText(true, c.file));
        MakeUI();
        MetaManager* m = MakeManager();
        m->ResetDatasAfterLoadDatasFromCloud();
        RoomSO* room = m->GetCurrentBuildingRoom();
        ASSERT_EQ(room->metaBuildDataList.size(), static_cast<size_t>(kLiamVariants));
        m->SetMetaListDict(false);
        m->SaveMetaBuildDatas();
        EXPECT_EQ(Files::ReadAll(BuildFile(kLiam)).value_or(""), FileText(true, c.expected));
    }
}

TEST_F(RoomBuildFileTest, FileThatMatchesIsTakenAsItStands) {
    // Even flags the catalogue would not give (a locked variant beside an open one) stay as saved.
    const std::vector<std::string> flags = {"0100", "0000", "0101", "0100", "0100", "0000"};
    bool changed = true;
    std::vector<MetaBuildData> stored;
    for (const std::string& f : flags) stored.push_back({f[0] == '1', f[1] == '1', f[3] == '1'});
    const auto matched = RoomBuildFile::MatchToCatalogue(stored, {2, 3, 1}, std::vector<MetaBuildData>(6), &changed);
    EXPECT_FALSE(changed);
    ASSERT_EQ(matched.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(*matched[i], stored[i]) << i;
}

} // namespace metatest
