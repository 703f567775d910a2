// The block of the backlog's texts: each entry keeps the texts of its string numbers in the file
// that ran when it was added; the block saves them and gives them back to a scene state whose
// backlog has as many entries. Texts a load did not bring come from the running file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ByteWriter.h"
#include "scene/AVGVCPManager.h"
#include "scene/SceneStateFixtures.h"

namespace {

using scene_test::BlockOf;
using scene_test::Bytes;
using scene_test::DataOf;
using scene_test::SceneStateTest;

Bytes TextsDataOf(const BacklogTextsBlock& block) {
    ByteWriter out;
    block.Write(out);
    const std::size_t header = out.Size() - block.GetDataSize();
    return Bytes(out.Bytes().begin() + static_cast<std::ptrdiff_t>(header), out.Bytes().end());
}

std::string TextsOf(const AVGVCPManager& scene, int i) {
    const BacklogTexts* texts = scene.GetBacklogTexts(i);
    return texts != nullptr ? texts->text + "|" + texts->name : "none";
}

class BacklogTextsBlockTest : public SceneStateTest {};

TEST_F(BacklogTextsBlockTest, EntriesKeepTheirTextsAndTheBlockGivesThemBack) {
    services_.messageStrings = {{0, "ab"}, {1, "c"}};
    scene().AddBacklogEntry(0, -1, 1);
    scene().AddBacklogEntry(5, 7, 6);  // strings the file lacks: shown empty
    services_.messageStrings = {{0, "other"}, {1, "file"}};
    EXPECT_EQ(TextsOf(scene(), 0), "ab|c");
    EXPECT_EQ(TextsOf(scene(), 1), "|");
    EXPECT_EQ(TextsOf(scene(), 2), "none");

    const Bytes expected = {2, 0, 0,   0, 2, 0, 0, 0, 'a', 'b', 1, 0,
                            0, 0, 'c', 0, 0, 0, 0, 0, 0,   0,   0};
    EXPECT_EQ(TextsDataOf(scene().TextsBlock()), expected);
    EXPECT_EQ(scene().TextsBlock().GetDataSize(), expected.size());

    // A load: the scene block first, which leaves the texts open, then the texts' block.
    AVGVCPManager& loaded = AVGVCPManagers()[1];
    DataBlock sceneBlock = BlockOf(DataOf(scene()));
    loaded.CopyFrom(sceneBlock);
    EXPECT_EQ(TextsOf(loaded, 0), "none");
    DataBlock textsBlock = BlockOf(expected);
    ASSERT_TRUE(loaded.TextsBlock().CanCopyFrom(textsBlock));
    loaded.TextsBlock().CopyFrom(textsBlock);
    loaded.OnLoaded();
    EXPECT_EQ(TextsOf(loaded, 0), "ab|c");
    EXPECT_EQ(TextsOf(loaded, 1), "|");
}

TEST_F(BacklogTextsBlockTest, MalformedTextsAreRefusedAndAListOfAnotherLengthIsLeftAside) {
    const std::vector<std::pair<const char*, Bytes>> malformed = {
        {"no data", {}},
        {"a short count", {1, 0, 0}},
        {"an entry missing", {1, 0, 0, 0}},
        {"a text past the end", {1, 0, 0, 0, 5, 0, 0, 0, 'a', 0, 0, 0, 0}},
        {"a name missing", {1, 0, 0, 0, 1, 0, 0, 0, 'a'}},
        {"a byte left over", {0, 0, 0, 0, 9}},
        {"a count beyond the data", {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [what, data] : malformed) {
        DataBlock block = BlockOf(data);
        EXPECT_FALSE(scene().TextsBlock().CanCopyFrom(block)) << what;
    }

    // One text for a backlog of two: the entries read their string numbers in the running
    // file once the set is current.
    scene().AddBacklogEntry(0, -1, 1);
    scene().AddBacklogEntry(1, -1, 0);
    AVGVCPManager& loaded = AVGVCPManagers()[1];
    DataBlock sceneBlock = BlockOf(DataOf(scene()));
    loaded.CopyFrom(sceneBlock);
    DataBlock one = BlockOf({1, 0, 0, 0, 1, 0, 0, 0, 'x', 0, 0, 0, 0});
    ASSERT_TRUE(loaded.TextsBlock().CanCopyFrom(one));
    loaded.TextsBlock().CopyFrom(one);
    EXPECT_EQ(TextsOf(loaded, 0), "none");
    services_.messageStrings = {{0, "zero"}, {1, "one"}};
    loaded.OnLoaded();
    EXPECT_EQ(TextsOf(loaded, 0), "zero|one");
    EXPECT_EQ(TextsOf(loaded, 1), "one|zero");
}

}  // namespace
