// The save file as the game writes and reads it, checked from outside with the openssl
// command line too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/log.h"
#include "fixture.h"
#include "support/file_size_limit.h"

using namespace TheEnumManager;

namespace {
// The full profile of a player well into the game, with entries in all five lists.
ThePlayerData FullProfile() {
  // The values differ from the defaults, so a field lost on the way shows up. The mode is
  // nightmare, so HIGH_SCORE reads 9876 and CURRENT_LEVEL reads 23.
  ThePlayerData p;
  p.eGAME_MODE = GAME_MODE::nightmare;
  p.bFirstGame = true;
  p.iCampaint_CurrentLevel = 57;
  p.iNightmare_CurrentLevel = 23;
  p.iCampaint_HighScore = 123456;
  p.iNightmare_HighScore = 9876;
  p.iCoin = 4321;
  // The items are out of numeric order and one is set to false, so a save that sorted the list or
  // dropped inactive entries would be noticed.
  p.SetItemActive(WEAPON::weapon_5, true);
  p.SetItemActive(WEAPON::weapon_2, true);
  p.SetItemActive(WEAPON::weapon_9, false);
  p.SetItemActive(SHIELD::shield_3, true);
  p.SetItemActive(SHIELD::shield_1, true);
  p.SetItemActive(HAT::hat_7, true);
  p.SetItemActive(ARMOR::armor_4, true);
  p.SetItemActive(ARMOR::armor_1, false);
  p.WEAPON_IN_USE = WEAPON::weapon_5;
  p.SHIELD_IN_USE = SHIELD::shield_3;
  p.HAT_N_USE = HAT::hat_7;
  p.CURRENT_ARMOR = ARMOR::armor_4;
  p.SetSupport(SUPPORT::more_hp, 7);
  // A support of 0 is an entry like the others and has to survive saving.
  p.SetSupport(SUPPORT::supper_arrow, 0);
  p.SetSupport(SUPPORT::shield, 3);
  p.SetSupport(SUPPORT::freeze, 12);
  p.iCurrentDay = 41;
  p.iCheckInDay = 23;
  p.iCheckInMonth = 12;
  p.iCheckInYear = 2026;
  return p;
}

// Gives the key in the form openssl takes after -K. AES-128 uses 16 bytes, so the first 16 of the
// key's 18 characters become 32 hex digits.
std::string KeyHex() {
  std::string hex;
  char buf[3];
  for (int i = 0; i < 16; ++i) {
    // Without the cast, a character above 0x7f could be negative and print as ffffff.., of which
    // the three-byte buffer would keep the wrong two digits.
    std::snprintf(buf, sizeof buf, "%02x",
                  static_cast<unsigned char>(TheEncryptionManager::KEY_FOR_ENCRYPTION()[i]));
    hex += buf;
  }
  return hex;
}

// Returns 0 when the command succeeds, which the callers assert; its error messages are thrown
// away.
int Shell(const std::string& cmd) { return std::system((cmd + " 2>/dev/null").c_str()); }

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Positions of the names, in the order given; npos where one is missing or out of order.
bool InOrder(const std::string& text, const std::vector<std::string>& names) {
  // The search goes on from the last match, so a name found only earlier in the text counts as
  // missing. A name may carry its value: "iCoin>200<" is looked up as "<iCoin>200<".
  size_t at = 0;
  for (const std::string& n : names) {
    at = text.find("<" + n, at);
    // The comma operator records the failure first and then makes false the returned value.
    if (at == std::string::npos) return ADD_FAILURE() << n << " missing or out of order", false;
    // The added "<" makes the match one longer than n, so this lands on its last character. That
    // may be the "<" of the next tag, which can then still be found.
    at += n.size();
  }
  return true;
}
}  // namespace

// A typical test puts files into dir_, makes a data manager, which loads or creates the profile,
// and checks memory, log and file. Clearing the world ends the manager, and that end saves. A test
// that makes several managers therefore clears the world before it prepares the files for the next
// one.
class SaveFileTest : public ProgressionTest {};

TEST_F(SaveFileTest, FirstRunWritesANewProfile) {
  // The capture starts before the manager is made, because the lines checked below are logged
  // while it starts up.
  engine::Log::Capture log;
  TheDataManager* data = MakeDataManager();
  EXPECT_EQ(TheDataManager::Instance(), data);
  EXPECT_EQ(engine::Settings::GetInt("firsttime"), 1);
  engine::Settings::Reload();  // it was persisted, not only kept in memory
  EXPECT_EQ(engine::Settings::GetInt("firsttime"), 1);
  EXPECT_EQ(data->PATH_OF_PLAYER_DATA_XML, (dir_ / "PlayerData.xml").string());
  EXPECT_TRUE(log.ContainsSubstring(data->PATH_OF_PLAYER_DATA_XML));
  EXPECT_TRUE(log.Contains("SERIALZER: SAVE DONE!!!!"));
  EXPECT_EQ(data->THE_DATA_PLAYER, ThePlayerData());

  std::string xml = SavedXml();
  // Each name carries its default value, so this checks the order of the elements and the content
  // of a new profile together.
  EXPECT_TRUE(InOrder(
      xml,
      {"ThePlayerData", "eGAME_MODE>campain<", "bFirstGame>false<", "iCampaint_CurrentLevel>1<",
       "iNightmare_CurrentLevel>1<", "iCampaint_HighScore>0<", "iNightmare_HighScore>0<",
       "iCoin>200<", "WEAPON_IN_USE>weapon_defaul<", "SHIELD_IN_USE>none<", "HAT_N_USE>none<",
       "CURRENT_ARMOR>none<", "LIST_SUPPORT />", "iCurrentDay>-1<", "iCheckInDay>0<",
       "iCheckInMonth>0<", "iCheckInYear>0<", "HIGH_SCORE>0<", "CURRENT_LEVEL>1<"}))
      << xml;
  EXPECT_EQ(xml.find("ACTIVED"), std::string::npos) << "no item list exists yet";
  // The unlock level is worked out from the two mode levels, so it is left out of the file.
  EXPECT_EQ(xml.find("CURRENT_LEVEL_TO_UNLOCK_ITEM"), std::string::npos);
}

TEST_F(SaveFileTest, AFileLeftByAnEarlierInstallIsReplaced) {
  {
    ThePlayerData old = FullProfile();
    WriteSaveFile(TheEncryptionManager::EncryptData(progression::PlayerDataToXml(old)));
  }
  // The missing key is what makes this a first start; if it were set, the old profile would be
  // loaded and the test would prove nothing.
  ASSERT_FALSE(engine::Settings::HasKey("firsttime"));
  TheDataManager* data = MakeDataManager();
  EXPECT_EQ(data->THE_DATA_PLAYER, ThePlayerData());
  EXPECT_NE(SavedXml().find("<iCoin>200</iCoin>"), std::string::npos);
}

// Only a settings file that is not there, or whose "firsttime" reads 0, makes a first start
// that drops a save file left behind. A damaged one is rebuilt and the save stays.
TEST_F(SaveFileTest, ADamagedSettingsFileIsNoFirstStartAndKeepsTheSave) {
  const std::string save =
      TheEncryptionManager::EncryptData(progression::PlayerDataToXml(FullProfile()));
  enum Start { first, again, damaged };  // damaged: not a first start, and kept aside
  struct Case {
    const char* what;
    const char* settings;  // nullptr: no settings file
    Start start;
    int firsttime;  // what "firsttime" reads afterwards
  };
  // The rows turn on the type of "firsttime" as well as its value. The number 0 or no entry is a
  // first start, but "0" as text, 0.5 and false count as damage, and the save is kept.
  for (const Case& c : std::vector<Case>{
           {"no settings file", nullptr, first, 1},
           {"firsttime 0", R"({"firsttime": 0, "Sound": "off"})", first, 1},
           {"no firsttime", R"({"Sound": "off"})", first, 1},
           {"firsttime 1", R"({"firsttime": 1})", again, 1},
           {"firsttime 3", R"({"firsttime": 3})", again, 3},
           {"garbage", "\x7f\x45LF garbage", damaged, 1},
           {"cut short", R"({"firsttime": 1, "Sou)", damaged, 1},
           {"not an object", "[]", damaged, 1},
           {"firsttime as text", R"({"firsttime": "1", "Sound": "off"})", damaged, 1},
           {"firsttime as text 0", R"({"firsttime": "0"})", damaged, 1},
           {"firsttime a fraction", R"({"firsttime": 0.5})", damaged, 1},
           {"firsttime a truth value", R"({"firsttime": false})", damaged, 1},
       }) {
    SCOPED_TRACE(c.what);
    // The manager of the row before saves as it ends, so it has to end before the folder is
    // emptied; later, it would leave its own save in this row's folder.
    engine::World::Get().Clear();
    for (auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(e);
    WriteSaveFile(save);
    if (c.settings) std::ofstream(engine::Settings::filePath()) << c.settings;
    // Settings are held in memory, so without a reload this row would still see the values of the
    // row before.
    engine::Settings::Reload();
    engine::Log::Capture log;
    TheDataManager* data = MakeDataManager();
    bool kept = c.start != first;
    // Comparing with kept checks both ways: the full profile must be there after a later or
    // damaged start, and must be gone after a first one.
    EXPECT_EQ(data->THE_DATA_PLAYER == FullProfile(), kept);
    EXPECT_EQ(SavedXml().find("<iCoin>4321</iCoin>") != std::string::npos, kept);
    // Read again from disk, so the checks below see what was written and not what is in memory.
    engine::Settings::Reload();
    EXPECT_EQ(engine::Settings::fileState(), engine::SettingsFile::ok) << "a whole file now";
    EXPECT_EQ(engine::Settings::GetInt("firsttime"), c.firsttime);
    std::vector<std::string> copies;
    for (auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().filename().string().starts_with("settings.json.damaged-"))
        copies.push_back(ReadAll(e.path()));
    // A damaged file must leave exactly one copy with its original bytes. The other starts, a
    // first start included, must leave none.
    if (c.start == damaged) {
      EXPECT_EQ(copies, std::vector<std::string>{c.settings}) << "one copy, as it was";
      EXPECT_TRUE(log.ContainsSubstring("settings file is damaged")) << "the log says so";
      EXPECT_TRUE(log.ContainsSubstring("not a first start"));
    } else {
      EXPECT_TRUE(copies.empty());
    }
  }
}

TEST_F(SaveFileTest, RoundTripRestoresEveryFieldAndListOrder) {
  NotFirstRun();
  TheDataManager* data = MakeDataManager();
  data->THE_DATA_PLAYER = FullProfile();
  ASSERT_TRUE(data->SaveDataPlayer());
  engine::World::Get().Clear();
  // The old manager has to be gone, or the next one would count as a duplicate and remove itself
  // without loading.
  ASSERT_EQ(TheDataManager::Instance(), nullptr);

  HighScoreCounter posts;
  engine::Log::Capture log;
  data = MakeDataManager();
  EXPECT_TRUE(log.Contains("SERIALZER: GET PLAYER DATA DONE!"));
  EXPECT_EQ(data->THE_DATA_PLAYER, FullProfile());
  // The file's HIGH_SCORE of 9876 equals the nightmare score loaded with it, and the setter posts
  // only for a better one.
  EXPECT_EQ(posts.count, 0) << "a file of our own posts no high score";

  std::string xml = SavedXml();
  // The weapons must appear as 5, 2, 9, the order in which they were set. The last two values,
  // 9876 and 23, are nightmare's, because that is the mode saved.
  EXPECT_TRUE(InOrder(xml, {"eGAME_MODE>nightmare<",
                            "iCoin>4321<",
                            "LIST_WEAPON_ACTIVED",
                            "WeaponActived",
                            "_weapon>weapon_5<",
                            "IsActived>true<",
                            "_weapon>weapon_2<",
                            "_weapon>weapon_9<",
                            "IsActived>false<",
                            "LIST_SHIELD_ACTIVED",
                            "_shield>shield_3<",
                            "_shield>shield_1<",
                            "LIST_HAT_ACTIVED",
                            "HatActived",
                            "_hat>hat_7<",
                            "LIST_ARMOR_ACTIVED",
                            "ArmorActived",
                            "_armor>armor_4<",
                            "_armor>armor_1<",
                            "WEAPON_IN_USE>weapon_5<",
                            "SHIELD_IN_USE>shield_3<",
                            "HAT_N_USE>hat_7<",
                            "CURRENT_ARMOR>armor_4<",
                            "LIST_SUPPORT",
                            "Support",
                            "_support>more_hp<",
                            "iValue>7<",
                            "_support>supper_arrow<",
                            "_support>shield<",
                            "_support>freeze<",
                            "iValue>12<",
                            "iCurrentDay>41<",
                            "iCheckInYear>2026<",
                            "HIGH_SCORE>9876<",
                            "CURRENT_LEVEL>23<"}))
      << xml;
}

TEST_F(SaveFileTest, EndOfTheRunSavesTheProfile) {
  TheDataManager* data = MakeDataManager();
  data->THE_DATA_PLAYER.iCoin = 777;
  data->THE_DATA_PLAYER.SetSupport(SUPPORT::freeze, 4);
  // SaveDataPlayer is not called in this test; the manager's end alone has to write the coins and
  // the support.
  engine::World::Get().Clear();
  EXPECT_EQ(TheDataManager::Instance(), nullptr);
  std::string xml = SavedXml();
  EXPECT_NE(xml.find("<iCoin>777</iCoin>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<_support>freeze</_support>"), std::string::npos) << xml;
}

TEST_F(SaveFileTest, ASecondDataManagerRemovesItself) {
  TheDataManager* first = MakeDataManager();
  first->THE_DATA_PLAYER.iCoin = 999;
  engine::GameObject* other = engine::World::Get().CreateObject("Another");
  TheDataManager* second = other->AddComponent<TheDataManager>();
  // The first manager stays the instance, and the later one marks its own object for destruction.
  EXPECT_EQ(TheDataManager::Instance(), first);
  EXPECT_TRUE(other->destroyed());
  EXPECT_EQ(second->PATH_OF_PLAYER_DATA_XML, "") << "the duplicate took no part";
  // The step carries out the destruction. The duplicate's end must neither clear the instance nor
  // touch the first one's profile.
  engine::World::Get().Step(1.0f / 60.0f);
  EXPECT_EQ(TheDataManager::Instance(), first);
  EXPECT_EQ(first->THE_DATA_PLAYER.iCoin, 999);
  // A scene change keeps it.
  engine::World::Get().RegisterScene("Empty", [] {});
  // Loading a scene removes ordinary objects, so the manager has to outlive the change to carry
  // the profile into the next scene.
  engine::World::Get().LoadSceneNow("Empty");
  EXPECT_EQ(TheDataManager::Instance(), first);
  engine::World::Get().Destroy(&first->gameObject());
  engine::World::Get().Step(1.0f / 60.0f);
  EXPECT_EQ(TheDataManager::Instance(), nullptr);
  // Destroying the object by itself saves too, just as clearing the whole world does.
  EXPECT_NE(SavedXml().find("<iCoin>999</iCoin>"), std::string::npos);
}

TEST_F(SaveFileTest, BadFilesLeaveTheNewProfile) {
  const std::string good = progression::PlayerDataToXml(FullProfile());
  // Changes the first match in the good document and encrypts the result, so the fault lies in one
  // value and not in the encryption. The text to replace must occur, or replace throws.
  auto replace = [&](std::string from, std::string to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return TheEncryptionManager::EncryptData(s);
  };
  std::string padded = TheEncryptionManager::EncryptData(good);
  std::string truncated = *TheEncryptionManager::Base64Decode(padded);
  // Taking off one whole block leaves a valid length, so the file gets past the block check and
  // fails on the padding, which went with the last block.
  truncated.resize(truncated.size() - 16);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The rows follow the stages of reading: Base64, block length, padding, XML, root element,
  // single values. An empty file decodes to no bytes and must still be refused at the block check.
  for (const Case& c : std::vector<Case>{
           {"plain XML", good, "not Base64"},
           {"Base64 with a stray character", padded.substr(0, 20) + "*" + padded.substr(21),
            "not Base64"},
           {"Base64 of a wrong length", padded.substr(0, padded.size() - 1), "not Base64"},
           {"empty file", "", "not a whole number of cipher blocks"},
           {"ciphertext cut short", TheEncryptionManager::Base64Encode(truncated), "wrong padding"},
           {"not a multiple of the block", TheEncryptionManager::Base64Encode("abcdefghij"),
            "cipher blocks"},
           {"malformed XML", TheEncryptionManager::EncryptData("<ThePlayerData><iCoin>5</iC"),
            "malformed XML"},
           {"another root",
            TheEncryptionManager::EncryptData("<Profile><iCoin>5</iCoin></Profile>"),
            "root element"},
           {"unknown enumeration name", replace("<_hat>hat_7<", "<_hat>hat_9<"),
            "LIST_HAT_ACTIVED/HatActived/_hat: 'hat_9'"},
           {"unknown mode", replace(">nightmare<", ">hell<"), "eGAME_MODE: 'hell'"},
           {"number out of range", replace("<iCoin>4321<", "<iCoin>99999999999<"),
            "iCoin: '99999999999' is not a 32-bit whole number"},
           {"not a number", replace("<iCoin>4321<", "<iCoin>lots<"), "iCoin: 'lots'"},
           {"not a boolean", replace("<bFirstGame>true<", "<bFirstGame>yes<"), "bFirstGame: 'yes'"},
       }) {
    SCOPED_TRACE(c.what);
    engine::World::Get().Clear();
    // On a first start the file would be replaced without being read, and the reason looked for
    // below would not be logged.
    NotFirstRun();
    WriteSaveFile(c.bytes);
    engine::Log::Capture log;
    TheDataManager* data = MakeDataManager();
    // One bad value rejects the whole file. In the rows with a single wrong field the other values
    // were readable, yet none of them may be taken over.
    EXPECT_EQ(data->THE_DATA_PLAYER, ThePlayerData());
    EXPECT_TRUE(log.ContainsSubstring(c.reason))
        << (log.entries().empty() ? "" : log.entries().back().text);
    EXPECT_FALSE(log.Contains("SERIALZER: GET PLAYER DATA DONE!"));
    // The damaged file stays until the next save replaces it.
    EXPECT_EQ(ReadAll(SaveFile()), c.bytes);
    // The failed load must not block later saves; this one replaces the bad file with the new
    // profile's 200 coins.
    ASSERT_TRUE(data->SaveDataPlayer());
    EXPECT_NE(SavedXml().find("<iCoin>200</iCoin>"), std::string::npos);
  }
}

// An unreadable save is copied beside itself before the new profile is written over it.
TEST_F(SaveFileTest, AnUnreadableSaveIsKeptAsideBeforeItIsReplaced) {
  std::string valid =
      TheEncryptionManager::EncryptData(progression::PlayerDataToXml(FullProfile()));
  // Four kinds of unreadable file: unencrypted XML, Base64 with a changed end, a well encrypted
  // document with a bad number, and raw bytes. The last needs its length given, since it starts
  // with a zero byte and would otherwise be an empty string.
  for (const std::string& bytes :
       {std::string("<ThePlayerData><iCoin>9</iCoin></ThePlayerData>"),
        valid.substr(0, valid.size() - 8) + "AAAAAAA=",
        TheEncryptionManager::EncryptData("<ThePlayerData><iCoin>lots</iCoin></ThePlayerData>"),
        std::string("\0\1\2\3", 4)}) {
    engine::World::Get().Clear();
    for (auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(e);
    NotFirstRun();
    WriteSaveFile(bytes);
    engine::Log::Capture log;
    TheDataManager* data = MakeDataManager();
    EXPECT_EQ(data->THE_DATA_PLAYER, ThePlayerData());
    std::vector<std::filesystem::path> copies;
    for (auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().filename().string().starts_with("PlayerData.xml.damaged-"))
        copies.push_back(e.path());
    // No frame has run and nothing was saved yet, so the copy must have been made while loading.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadAll(copies[0]), bytes) << "kept before anything is written";
    EXPECT_TRUE(log.ContainsSubstring("kept a copy as " + copies[0].string()));
    // The first frame gives the new profile its supports and saves over the damaged file.
    engine::World::Get().Step(1.0f / 60.0f);
    ASSERT_TRUE(data->SaveDataPlayer());
    EXPECT_NE(SavedXml().find("<iCoin>200</iCoin>"), std::string::npos);
    // The copy has to outlast the save that replaced the original, with its bytes unchanged.
    EXPECT_EQ(ReadAll(copies[0]), bytes);
  }
  // A save that reads keeps nothing aside.
  engine::World::Get().Clear();
  // The copies of the last row are deleted too; one left over would fail the check at the end.
  for (auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(e);
  NotFirstRun();
  WriteSaveFile(valid);
  MakeDataManager();
  for (auto& e : std::filesystem::directory_iterator(dir_))
    EXPECT_FALSE(e.path().filename().string().starts_with("PlayerData.xml.damaged-"));
}

TEST_F(SaveFileTest, ReadingIgnoresWhatItDoesNotKnowAndKeepsDefaults) {
  NotFirstRun();
  // The document mixes unknown elements, attributes, odd spacing and a changed order, none of
  // which may cause a refusal.
  WriteSaveFile(TheEncryptionManager::EncryptData(
      "<?xml version=\"1.0\"?>\n<ThePlayerData note=\"x\">\n"
      "  <Unknown><iCoin>1</iCoin></Unknown>\n"
      "  <iCoin kind=\"int\">\n   950 \n</iCoin>\n"
      "  <CURRENT_LEVEL>9</CURRENT_LEVEL>\n"  // applied after the plain fields
      "  <iCampaint_CurrentLevel>4</iCampaint_CurrentLevel>\n"
      "  <HIGH_SCORE>300</HIGH_SCORE>\n"
      "  <iCampaint_HighScore>100</iCampaint_HighScore>\n"
      "  <LIST_SHIELD_ACTIVED/>\n"
      "  <LIST_SUPPORT><Support><iValue>3</iValue><_support>shield</_support></Support>"
      "<Other/></LIST_SUPPORT>\n"
      "</ThePlayerData>\n"));
  HighScoreCounter posts;
  TheDataManager* data = MakeDataManager();
  const ThePlayerData& p = data->THE_DATA_PLAYER;
  // The blanks around 950 are cut off, and the iCoin inside the unknown element is not taken for
  // the profile's own.
  EXPECT_EQ(p.iCoin, 950);
  // The file gives 9 for CURRENT_LEVEL and, further down, 4 for the campaign field. 9 wins because
  // it is applied last, and it goes to the campaign because no mode is given.
  EXPECT_EQ(p.iCampaint_CurrentLevel, 9);
  EXPECT_EQ(p.iCampaint_HighScore, 300);
  // The plain field loads 100 first, and 300 then beats it, so the setter stores it and posts
  // once.
  EXPECT_EQ(posts.count, 1) << "a higher file score goes through the setter";
  // An empty list element makes a list without entries, while a missing element leaves the list
  // absent, as on a new profile.
  ASSERT_TRUE(p.LIST_SHIELD_ACTIVED);
  EXPECT_TRUE(p.LIST_SHIELD_ACTIVED->empty());
  EXPECT_FALSE(p.LIST_WEAPON_ACTIVED);
  // iValue stands before _support here, so the parts of an entry are found by name and not by
  // place. The foreign element beside it adds no entry.
  EXPECT_EQ(p.LIST_SUPPORT, (std::vector<Support>{{SUPPORT::shield, 3}}));
  EXPECT_EQ(p.iCurrentDay, -1);
  EXPECT_EQ(p.WEAPON_IN_USE, WEAPON::weapon_defaul);
}

TEST_F(SaveFileTest, ATextEditorsLineEndAndByteOrderMarkAreNoDamage) {
  NotFirstRun();
  ThePlayerData p;
  p.iCoin = 808;
  // The three bytes in front are the UTF-8 byte order mark. They are not Base64 characters, so
  // they have to be taken off before decoding.
  WriteSaveFile("\xEF\xBB\xBF" +
                TheEncryptionManager::EncryptData(progression::PlayerDataToXml(p)) + "\r\n");
  EXPECT_EQ(MakeDataManager()->THE_DATA_PLAYER.iCoin, 808);
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheOldFileAndTheProfile) {
  TheDataManager* data = MakeDataManager();
  data->THE_DATA_PLAYER.iCoin = 555;
  ASSERT_TRUE(data->SaveDataPlayer());
  std::string before = ReadAll(SaveFile());
  // The profile must differ from the file, or the save would find nothing new, skip the write and
  // not meet the limit at all.
  data->THE_DATA_PLAYER.iCoin = 1;
  engine::Log::Capture log;
  {
    // The disk fills up half way through the new file.
    testsupport::FileSizeLimit full(16);
    // The limit of 16 bytes is far below the size of a save, so the write breaks off early. The
    // block ends the limit before the results are read.
    ASSERT_TRUE(full.ok());
    EXPECT_FALSE(data->SaveDataPlayer());
  }
  EXPECT_TRUE(log.ContainsSubstring("could not be written"));
  // The old bytes are complete, so the new ones may not be written straight over them; a failed
  // attempt would leave a cut file.
  EXPECT_EQ(ReadAll(SaveFile()), before);
  // A failed save does not roll the profile back; the new value stays in memory for the next
  // attempt.
  EXPECT_EQ(data->THE_DATA_PLAYER.iCoin, 1);
}

// A save with nothing new leaves the file as it is (no write, no wait for the disk); a save
// writes when the profile changed, or the file holds anything else or is gone.
TEST_F(SaveFileTest, ASaveWithNothingNewLeavesTheFileAsItIs) {
  namespace fs = std::filesystem;
  TheDataManager* data = MakeDataManager();
  data->THE_DATA_PLAYER = FullProfile();
  ASSERT_TRUE(data->SaveDataPlayer());
  const std::string saved = ReadAll(SaveFile());
  // A time one day back marks the file. A write gives it the present time, so it is noticed even
  // when the clock ticks coarsely.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  struct Case {
    const char* what;
    std::function<void()> before;
    bool writes;
  };
  // The rows build on each other and must stay in this order: "the same again" expects no write
  // because the row before has just saved the extra coins.
  const Case cases[] = {
      {"the same profile", [] {}, false},
      {"more coins", [&] { data->THE_DATA_PLAYER.iCoin += 5; }, true},
      {"the same again", [] {}, false},
      {"a file changed by hand", [&] { WriteSaveFile("not a profile"); }, true},
      {"a file gone", [&] { fs::remove(SaveFile()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (fs::exists(SaveFile())) fs::last_write_time(SaveFile(), old);
    c.before();
    // The mark is set again after the row's own change, since a file written by hand has a new
    // time that would pass for a save. A file that is gone gets no mark, and the new one differs
    // from it anyway.
    if (fs::exists(SaveFile())) fs::last_write_time(SaveFile(), old);
    ASSERT_TRUE(data->SaveDataPlayer());
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_EQ(fs::last_write_time(SaveFile()) != old, c.writes);
    // Whether a write happened or not, the file must hold the present profile afterwards.
    EXPECT_EQ(SavedXml(), progression::PlayerDataToXml(data->THE_DATA_PLAYER));
  }
  // The profile went from 4321 to 4326 coins on the way, so the first file's text must not come
  // back.
  EXPECT_NE(ReadAll(SaveFile()), saved);
}

TEST_F(SaveFileTest, NoPathNoWrite) {
  TheDataManager* data = MakeDataManager();
  // The first start has already written a file; with it gone, a file found at the end could only
  // come from the save below.
  std::filesystem::remove(SaveFile());
  data->PATH_OF_PLAYER_DATA_XML.clear();
  // An empty path makes the save report failure instead of writing to some other place.
  EXPECT_FALSE(data->SaveDataPlayer());
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(SaveFileTest, ResetGameErasesProgressAndSettings) {
  TheDataManager* data = MakeDataManager();
  data->THE_DATA_PLAYER = FullProfile();
  data->SaveDataPlayer();
  engine::Settings::SetString("Sound", "off");
  // The setting is written to disk first, so the reset has to remove a stored value and not just
  // one in memory.
  engine::Settings::Save();
  data->ResetGame();
  EXPECT_EQ(data->THE_DATA_PLAYER, ThePlayerData());
  EXPECT_FALSE(engine::Settings::HasKey("Sound"));
  // The reset clears the settings but sets "firsttime" again, so the next start loads the new
  // profile instead of treating it as a leftover.
  EXPECT_EQ(engine::Settings::GetInt("firsttime"), 1);
  EXPECT_NE(SavedXml().find("<iCoin>200</iCoin>"), std::string::npos);
}

TEST_F(SaveFileTest, TheFileIsOneLineOfBase64OfWholeBlocks) {
  TheDataManager* data = MakeDataManager();
  data->THE_DATA_PLAYER = FullProfile();
  data->SaveDataPlayer();
  std::string text = ReadAll(SaveFile());
  // Strict decoders can refuse line breaks, so the game writes none, although its own reader
  // accepts them.
  EXPECT_EQ(text.find_first_of("\r\n \t"), std::string::npos);
  EXPECT_EQ(text.size() % 4, 0u);
  auto bytes = TheEncryptionManager::Base64Decode(text);
  ASSERT_TRUE(bytes);
  // Base64 turns 3 bytes into 4 characters, so the text's length has to be a multiple of 4 and the
  // decoded length a multiple of the 16-byte cipher block.
  EXPECT_EQ(bytes->size() % 16, 0u);
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(SaveFileTest, TheOpensslCommandLineDecryptsASavedFile) {
  TheDataManager* data = MakeDataManager();
  data->THE_DATA_PLAYER = FullProfile();
  ASSERT_TRUE(data->SaveDataPlayer());
  auto out = dir_ / "plain.xml";
  // A second implementation decrypts the file, which shows that the format is plain AES-128 in ECB
  // mode with the usual padding. -A tells openssl to expect the Base64 on one line, and ECB needs
  // no starting vector.
  ASSERT_EQ(Shell("openssl enc -d -aes-128-ecb -K " + KeyHex() + " -base64 -A -in " +
                  SaveFile().string() + " -out " + out.string()),
            0);
  std::string xml = ReadAll(out);
  // rfind with position 0 looks at the beginning only, so a result of 0 means that the text starts
  // with the XML declaration.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << xml;
  EXPECT_NE(xml.find("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string::npos);
  EXPECT_NE(xml.find("xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""), std::string::npos);
  EXPECT_TRUE(InOrder(xml, {"ThePlayerData",
                            "eGAME_MODE",
                            "bFirstGame",
                            "iCampaint_CurrentLevel",
                            "iNightmare_CurrentLevel",
                            "iCampaint_HighScore",
                            "iNightmare_HighScore",
                            "iCoin",
                            "LIST_WEAPON_ACTIVED",
                            "LIST_SHIELD_ACTIVED",
                            "LIST_HAT_ACTIVED",
                            "LIST_ARMOR_ACTIVED",
                            "WEAPON_IN_USE",
                            "SHIELD_IN_USE",
                            "HAT_N_USE",
                            "CURRENT_ARMOR",
                            "LIST_SUPPORT",
                            "iCurrentDay",
                            "iCheckInDay",
                            "iCheckInMonth",
                            "iCheckInYear",
                            "HIGH_SCORE",
                            "CURRENT_LEVEL"}))
      << xml;
}

TEST_F(SaveFileTest, AFileMadeWithTheOpensslCommandLineLoads) {
  NotFirstRun();
  auto plain = dir_ / "hand.xml";
  {
    std::ofstream(plain) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<ThePlayerData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                            " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                            "  <eGAME_MODE>campain</eGAME_MODE>\n"
                            "  <iCampaint_CurrentLevel>31</iCampaint_CurrentLevel>\n"
                            "  <iCoin>12345</iCoin>\n"
                            "  <LIST_WEAPON_ACTIVED>\n"
                            "    <WeaponActived><_weapon>weapon_7</_weapon>"
                            "<IsActived>true</IsActived></WeaponActived>\n"
                            "  </LIST_WEAPON_ACTIVED>\n"
                            "  <WEAPON_IN_USE>weapon_7</WEAPON_IN_USE>\n"
                            "  <HAT_N_USE>hat_2</HAT_N_USE>\n"
                            "  <LIST_SUPPORT />\n"
                            "  <iCurrentDay>-1</iCurrentDay>\n"
                            "</ThePlayerData>\n";
  }
  // The way back: openssl encrypts a document written by hand, and the game has to read it.
  // Together with the test above, this covers both directions.
  ASSERT_EQ(Shell("openssl enc -aes-128-ecb -K " + KeyHex() + " -base64 -A -in " + plain.string() +
                  " -out " + SaveFile().string()),
            0);
  TheDataManager* data = MakeDataManager();
  const ThePlayerData& p = data->THE_DATA_PLAYER;
  EXPECT_EQ(p.iCampaint_CurrentLevel, 31);
  EXPECT_EQ(p.iCoin, 12345);
  EXPECT_TRUE(p.IsItemActived(WEAPON::weapon_7));
  EXPECT_EQ(p.WEAPON_IN_USE, WEAPON::weapon_7);
  EXPECT_EQ(p.HAT_N_USE, HAT::hat_2);
  // The document does not mention the nightmare level, so it keeps the default of 1.
  EXPECT_EQ(p.iNightmare_CurrentLevel, 1);
}

// openssl writes Base64 in lines of 64 characters unless told -A.
TEST_F(SaveFileTest, AFileOfBase64LinesAsOpensslWritesItLoads) {
  NotFirstRun();
  auto plain = dir_ / "plain.xml";
  // The document is written in binary, so what openssl encrypts is exactly what PlayerDataToXml
  // gave.
  std::ofstream(plain, std::ios::binary) << progression::PlayerDataToXml(FullProfile());
  ASSERT_EQ(Shell("openssl enc -aes-128-ecb -K " + KeyHex() + " -base64 -in " + plain.string() +
                  " -out " + SaveFile().string()),
            0);
  std::string text = ReadAll(SaveFile());
  // Makes sure the file really has many lines; if openssl wrote just one, the test would repeat
  // the case before it.
  ASSERT_GT(std::count(text.begin(), text.end(), '\n'), 10) << "lines of Base64";
  engine::Log::Capture log;
  TheDataManager* data = MakeDataManager();
  EXPECT_EQ(data->THE_DATA_PLAYER, FullProfile());
  EXPECT_TRUE(log.Contains("SERIALZER: GET PLAYER DATA DONE!"));
  // The same with Windows line ends.
  engine::World::Get().Clear();
  std::string crlf;
  // Turns each "\n" into "\r\n" and copies the other characters as they are.
  for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  // Written after the world was cleared, because the ending manager saves in its own one-line form
  // and would replace these lines.
  WriteSaveFile(crlf);
  EXPECT_EQ(MakeDataManager()->THE_DATA_PLAYER, FullProfile());
}

TEST(EncryptionTest, RoundTripAndKeySetting) {
  std::string secret = "Arrow Duel \xE5\xBC\x93\xE7\xAE\xAD";  // UTF-8 text survives
  std::string text = TheEncryptionManager::EncryptData(secret);
  EXPECT_EQ(TheEncryptionManager::DecryptData(text), secret);
  // Padding is added even to empty text: one block of 16 bytes, which Base64 writes as 24
  // characters.
  EXPECT_EQ(TheEncryptionManager::EncryptData("").size(), 24u) << "one padding block";
  std::string key = TheEncryptionManager::KEY_FOR_ENCRYPTION();
  EXPECT_EQ(key.size(), 18u);
  // A key of the wrong length is refused with false, and the key in use stays as it was.
  EXPECT_FALSE(TheEncryptionManager::KEY_FOR_ENCRYPTION("short"));
  EXPECT_EQ(TheEncryptionManager::KEY_FOR_ENCRYPTION(), key);
  // The last two characters take no part in the key.
  ASSERT_TRUE(TheEncryptionManager::KEY_FOR_ENCRYPTION(key.substr(0, 16) + "zz"));
  EXPECT_EQ(TheEncryptionManager::DecryptData(text), secret);
  ASSERT_TRUE(TheEncryptionManager::KEY_FOR_ENCRYPTION("AnotherKeyOfEight!"));
  std::string error;
  auto other = TheEncryptionManager::DecryptData(text, &error);
  // A wrong key nearly always fails on the padding, but by chance the padding can look right and
  // give garbage. Both outcomes are accepted, as long as the secret does not come out.
  EXPECT_TRUE(!other || *other != secret);
  // The key is shared by the whole process, so it has to be put back, or tests that run later
  // would use the other one.
  ASSERT_TRUE(TheEncryptionManager::KEY_FOR_ENCRYPTION(key));
}

TEST(EncryptionTest, Base64) {
  struct Case {
    std::string bytes, text;
  };
  // The lengths cover each way a text can end: one byte left over gives two "=", two bytes give
  // one, three give none. The zero byte shows that the length counts, not a terminator.
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foobar", "Zm9vYmFy"}, Case{std::string("\0\xff", 2), "AP8="}}) {
    EXPECT_EQ(TheEncryptionManager::Base64Encode(c.bytes), c.text);
    EXPECT_EQ(TheEncryptionManager::Base64Decode(c.text), c.bytes);
  }
  // Blanks around the text and line breaks within it are skipped. A space between characters is
  // refused, as "Zm 9v" in the list below shows.
  EXPECT_EQ(TheEncryptionManager::Base64Decode("  Zm9v\n"), "foo");
  EXPECT_EQ(TheEncryptionManager::Base64Decode("Zm9v\nYmFy\n"), "foobar") << "lines";
  EXPECT_EQ(TheEncryptionManager::Base64Decode("Zm9vYm\r\nFy"), "foobar");
  // The refusals cover a wrong length, "=" at the front or before the end, three "=" and a
  // character outside the alphabet.
  for (const char* bad : {"Zm9", "Zm=v", "Z===", "Zm9v!A==", "Zm 9v", "=Zm9"})
    EXPECT_EQ(TheEncryptionManager::Base64Decode(bad), std::nullopt) << bad;
}

TEST(PlayerDataXmlTest, DamagedDocumentsAreRefusedOrReadNeverCrash) {
  const std::string good = progression::PlayerDataToXml(FullProfile());
  // The fixed seed repeats the same 600 damaged documents in each run, so a failure can be
  // reproduced.
  engine::Random::Seed(2026);
  int refused = 0;
  for (int round = 0; round < 600; ++round) {
    std::string doc = good;
    int changes = engine::Random::Range(1, 6);
    for (int c = 0; c < changes; ++c) {
      // The size is asked for again at each change, because earlier ones may have shortened or
      // lengthened the document.
      size_t at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(doc.size())));
      switch (engine::Random::Range(0, 3)) {
        case 0:
          doc[at] = static_cast<char>(engine::Random::Range(0, 256));
          break;
        case 1:
          doc.erase(at, static_cast<size_t>(engine::Random::Range(1, 40)));
          break;
        default:
          // Inserts a piece of the document's own text, up to 30 characters from half way to the
          // place: at 100 it copies from 50. This makes doubled and misplaced tags that random
          // bytes would hardly produce.
          doc.insert(at, doc.substr(at / 2, 30));
      }
    }
    progression::PlayerDataParse parsed = progression::PlayerDataFromXml(doc);
    if (!parsed.data) {
      ++refused;
      // A refusal has to name its reason, since the log's message depends on it.
      EXPECT_FALSE(parsed.error.empty());
    }
  }
  // Both bounds guard the test itself: it would prove little if no document was refused, or if
  // none got through.
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, 600) << "small damage inside texts often still reads";
}
