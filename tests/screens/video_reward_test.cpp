// The rewarded-video offer as a player meets it, on a channel without native ads and on a
// stand-in channel that plays each video: the four gifts come in order, each for a video and a
// confirmed note, and every payment is in the save file at once.
#include "screens/popups/video_reward.h"
#include "rewards_fixture.h"
#include "screens/popups/note.h"

namespace {

using Stocks4 = std::array<int, 4>;

// What each gift adds to the stocks of supper_arrow, freeze, more_hp and shield.
constexpr Stocks4 kGift[4] = {{1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}};

Stocks4 Plus(Stocks4 a, const Stocks4& b) {
  for (size_t i = 0; i < a.size(); ++i) a[i] += b[i];
  return a;
}

class VideoRewardTest : public RewardsTest {
 protected:
  void OpenOffer() {
    Ui().ShowPopup(POP_UP::video_reward);
    Seconds(0.2f);  // its buttons are set up a tenth of a second after it opens
  }
  // The gift whose button carries the mark, or 0.
  int Marked() {
    int marked = 0;
    for (int k = 1; k <= 4; ++k) {
      engine::GameObject* b = world().Find("VideoRewardGift" + std::to_string(k) + "Button");
      engine::Transform* note = b ? b->transform().Find("Note") : nullptr;
      if (note && note->gameObject().activeInHierarchy()) {
        EXPECT_EQ(marked, 0) << "two gifts marked";
        marked = k;
      }
    }
    return marked;
  }
  std::string GiftButton(int k) { return "VideoRewardGift" + std::to_string(k) + "Button"; }
};

TEST_P(VideoRewardTest, TheFourGiftsArePaidInOrderAndALaterGiftsButtonPaysNothingBeforeItsTurn) {
  Stocks4 expected = Stocks(Profile());
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("gift " + std::to_string(k));
    OpenOffer();
    EXPECT_EQ(Marked(), k);
    if (k < 4) {  // the next gift's button plays a video too, and pays nothing
      ASSERT_TRUE(Click(GiftButton(k + 1)));
      UntilTheVideoIsOver();
      Seconds(0.6f);
      EXPECT_TRUE(Showing(POP_UP::video_reward));
      EXPECT_FALSE(Showing(POP_UP::note));
      EXPECT_EQ(VideoReward::iIndex, k);
    }
    ASSERT_TRUE(Click(GiftButton(k)));
    UntilTheVideoIsOver();
    EXPECT_FALSE(Showing(POP_UP::video_reward));  // the offer closes itself ...
    // ... and the note comes half a second later all the same.
    ASSERT_TRUE(SecondsUntil([&] { return Showing(POP_UP::note); }, 1.0f));
    EXPECT_EQ(Note::NOTE_CONTENT, "gift_" + std::to_string(k));
    EXPECT_EQ(world().Find("Content")->GetComponent<engine::Text>()->text(),
              "恭喜，你获得了奖励！");
    EXPECT_EQ(Stocks(OnDisk()), expected) << "nothing before the note is confirmed";
    ASSERT_TRUE(Click("NoteOkButton"));
    expected = Plus(expected, kGift[k - 1]);
    EXPECT_EQ(Stocks(Profile()), expected);
    EXPECT_EQ(Stocks(OnDisk()), expected);
  }
  // All four taken: none is marked and none pays until the next start.
  OpenOffer();
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(VideoReward::iIndex, 5);
  for (int k = 1; k <= 4; ++k) {
    ASSERT_TRUE(Click(GiftButton(k)));
    UntilTheVideoIsOver();
  }
  Seconds(0.6f);
  EXPECT_FALSE(Showing(POP_UP::note));
  EXPECT_EQ(Stocks(OnDisk()), expected);
  ASSERT_TRUE(Click("VideoRewardCloseButton"));
  EXPECT_FALSE(Showing(POP_UP::video_reward));
}

TEST_P(VideoRewardTest, ADismissedGiftNotePaysNothingAndTheGiftIsGone) {
  Stocks4 before = Stocks(OnDisk());
  OpenOffer();
  ASSERT_TRUE(Click(GiftButton(1)));
  UntilTheVideoIsOver();
  ASSERT_TRUE(SecondsUntil([&] { return Showing(POP_UP::note); }, 1.0f));
  EXPECT_EQ(Note::NOTE_CONTENT, "gift_1");
  ASSERT_TRUE(Click("NoteBackButton"));
  EXPECT_FALSE(Showing(POP_UP::note));
  EXPECT_EQ(Stocks(Profile()), before);
  EXPECT_EQ(Stocks(OnDisk()), before);
  OpenOffer();
  EXPECT_EQ(Marked(), 2);  // the first gift's turn went with its video
}

// The offer's gifts are paid from its own object: with the offer switched off before the video
// ends (a scene change, the loading curtain) the completion finds nothing to pay.
TEST_P(VideoRewardTest, AVideoThatEndsWithTheOfferGonePaysNothing) {
  if (GetParam() == Channel::NONE) GTEST_SKIP() << "its videos end as they start";
  Stocks4 before = Stocks(Profile());
  OpenOffer();
  ASSERT_TRUE(Click(GiftButton(1)));
  Ui().HidePopup(POP_UP::video_reward);
  UntilTheVideoIsOver();
  Seconds(0.6f);
  EXPECT_FALSE(Showing(POP_UP::note));
  EXPECT_EQ(VideoReward::iIndex, 1);
  EXPECT_EQ(Stocks(Profile()), before);
}

INSTANTIATE_TEST_SUITE_P(Channels, VideoRewardTest,
                         ::testing::Values(ZEQType::Channel::NONE, ZEQType::Channel::OPPO),
                         ChannelName);

}  // namespace
