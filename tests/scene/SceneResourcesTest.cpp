/*
 * Checks how a scene state records the resources it shows and loads them again. Most loads go
 * through recording services, so the tests compare exact lists of calls: the texture slot that a
 * kind and slot turn into, and the order of loading. A script's load leaves a record only when it
 * succeeds, while a direct record loads nothing by itself; RestoreResources later works through
 * both.
 */
#include <gtest/gtest.h>

#include "SceneStateFixtures.h"

namespace {

using Calls = std::vector<std::string>;
using scene_test::MapFile;

class SceneResourcesTest : public scene_test::SceneStateTest {};

TEST_F(SceneResourcesTest, ARecordOverwritesItsSlotAndRestoresGroupByGroup) {
    scene().RecordResource(BackgroundImage, 1, "first.png");
    scene().RecordResource(LayerImage, 0, "second.png");
    scene().RecordResource(BackgroundImage, 1, "third.png");
    scene().RecordResource(LayerImage, 3, "fourth.png");
    scene().RecordResource(Bgm, 0, "music.ogg");
    scene().RecordResource(SceneImage, 5, "scene.png");
    // Groups stand in the order in which their kinds were first recorded. The second record of
    // background 1 replaces the name of the first, so six records leave four groups and a single
    // background entry.
    const std::vector<ResourceGroup>& groups = scene().ResourceGroups();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].kind, BackgroundImage);
    ASSERT_EQ(groups[0].entries.size(), 1u);
    EXPECT_EQ(groups[0].entries[0].name, "third.png");

    EXPECT_EQ(scene().RestoreResources(), 0);  // no scene image id
    // A texture slot is a base for the kind plus the recorded slot: 11 + 1 = 12 for the
    // background, 7 + 0 and 7 + 3 for the layers. The scene image goes to 6 whatever slot was
    // recorded, here 5.
    EXPECT_EQ(services_.calls,
              (Calls{"texture 12 third.png", "texture 7 second.png", "texture 10 fourth.png",
                     "bgm music.ogg", "texture 6 scene.png"}));
}

TEST_F(SceneResourcesTest, ScriptResourcesAreRecordedOnlyWhenTheyLoad) {
    services_.messageStrings = {{0, "bg.png"}, {1, "layer.png"}, {2, "song.ogg"}};
    EXPECT_EQ(scene().LoadScriptResource(BackgroundImage, 0, 0), 1);
    EXPECT_EQ(scene().LoadScriptResource(LayerImage, 2, 1), 1);
    EXPECT_EQ(scene().LoadScriptResource(Bgm, 0, 9), 0);  // no such string: nothing loads
    // This time the text exists but the load fails: the call is logged, yet no music group joins
    // the two below.
    services_.result = 0;
    EXPECT_EQ(scene().LoadScriptResource(Bgm, 0, 2), 0);
    EXPECT_EQ(services_.calls, (Calls{"texture 11 bg.png", "texture 9 layer.png", "bgm song.ogg"}));
    ASSERT_EQ(scene().ResourceGroups().size(), 2u);
    EXPECT_EQ(scene().ResourceGroups()[1].entries[0].slot, 2);
}

// Slots from scripts and saves that name no texture slot of their kind load nothing, so the
// script's load is never recorded and a restore skips the record.
TEST_F(SceneResourcesTest, SlotsOutsideTheirKindLoadNothing) {
    services_.messageStrings = {{0, "x.png"}};
    // Text 0 exists, so it is the kind or the slot that refuses each pair. Unchecked, layer 4
    // would give 7 + 4 = 11, which is the first background's texture.
    const std::vector<std::pair<int, int>> refused = {{BackgroundImage, -1},
                                                      {BackgroundImage, 2},
                                                      {LayerImage, -1},
                                                      {LayerImage, 4},
                                                      {LayerImage, 1 << 30},
                                                      {5, 0},
                                                      {-1, 0}};
    for (auto [kind, slot] : refused) {
        EXPECT_EQ(scene().LoadScriptResource(kind, slot, 0), 0) << kind << " " << slot;
        scene().RecordResource(kind, slot, "saved.png");
    }
    EXPECT_TRUE(services_.calls.empty());
    EXPECT_EQ(scene().RestoreResources(), 0);
    EXPECT_TRUE(services_.calls.empty());
    // Kind 2's slot is only recorded.
    EXPECT_EQ(scene().LoadScriptResource(SceneImage, 99, 0), 1);
    EXPECT_EQ(services_.calls, (Calls{"texture 6 x.png"}));
}

TEST_F(SceneResourcesTest, TheSceneImageLoadsOnlyForANewIdWithAText) {
    services_.scriptStrings = {{3, "three.png"}, {4, "four.png"}};
    scene().SetSceneImage(7, 70);  // no text: nothing loads, the id stays
    EXPECT_EQ(scene().GetSceneImageId(), -1);
    EXPECT_EQ(scene().Scene().sceneImageValue, 70);
    scene().SetSceneImage(3, 30);
    scene().SetSceneImage(3, 31);  // same id: not loaded again
    EXPECT_EQ(scene().GetSceneImageId(), 3);
    EXPECT_EQ(scene().Scene().sceneImageValue, 31);
    services_.result = 0;
    scene().LoadSceneImage(4);  // failed load: the id stays
    EXPECT_EQ(scene().GetSceneImageId(), 3);
    EXPECT_EQ(services_.calls, (Calls{"texture 6 three.png", "texture 6 four.png"}));

    // A restore loads image 3 again although its id is already current; the same-id check holds
    // back only SetSceneImage.
    services_.calls.clear();
    EXPECT_EQ(scene().RestoreResources(), 0);  // the load's own result
    services_.result = 1;
    EXPECT_EQ(scene().RestoreResources(), 1);
    EXPECT_EQ(services_.calls, (Calls{"texture 6 three.png", "texture 6 three.png"}));
}

TEST_F(SceneResourcesTest, TheMapIsARecordedResourceOfItsOwnState) {
    folder_.WriteHostFile("a.atb", MapFile(2, 1, 1, {5, 6}));
    services_.messageStrings = {{0, "a.atb"}, {1, "missing.atb"}};
    EXPECT_EQ(scene().LoadScriptResource(MapAttributeFile, 0, 1), 0);
    EXPECT_TRUE(scene().ResourceGroups().empty());
    ASSERT_EQ(scene().LoadScriptResource(MapAttributeFile, 0, 0), 1);
    // The map is two cells wide, and x 31 falls in the second one, whose value is 6.
    EXPECT_EQ(scene().MapAttribute(31, 15), 6);

    AVGVCPManager& other = AVGVCPManagers()[1];
    DataBlock block = scene_test::BlockOf(scene_test::DataOf(scene()));
    other.CopyFrom(block);
    EXPECT_EQ(other.MapAttribute(0, 0), -1);  // not saved
    // The copy has the record of a.atb but not its cells, so the file must be read again before
    // (0, 0) gives 5.
    other.RestoreResources();
    EXPECT_EQ(other.MapAttribute(0, 0), 5);
}

}  // namespace
