// A record handed over as values (svc::RecordSource, as the save record hands its saves over),
// with the storage writer running beside the frame thread as in a window: of saves that pile up
// while the writer is busy, the newest is the one written; and a save made while the writer
// encodes the one before never touches the values being encoded.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/runtime/Storage.h"
#include "services/LocalGameBackend.h"
#include "tests/support/Gate.h"

namespace {

using svc::Json;
using svc::LocalGameBackend;

using orv::test::Gate;

// One value ("thelevel") in two buffers, as the save record keeps its values. Its encoding can
// be held at a gate; a capture into the buffer being encoded is noted.
class LevelSource : public svc::RecordSource {
public:
    ~LevelSource() override { detach(); }
    int level = 0;                                   // frame thread: the record as it stands
    mutable std::atomic<Gate*> holdEncode{nullptr};  // where given, the next encoding waits there
    std::atomic<bool> capturedIntoEncoded{false};
    mutable std::vector<int> encoded;  // writer thread, read once it is idle

protected:
    void capture(int b) override {
        if (encoding_[b].load()) capturedIntoEncoded = true;
        values_[b] = level;
    }
    void encode(int b, std::string& out) const override {
        encoding_[b] = true;
        if (Gate* g = holdEncode.exchange(nullptr)) g->pass();
        const int v = values_[b].load();
        encoded.push_back(v);
        out = Json{{"thelevel", v}}.dump();
        encoding_[b] = false;
    }

private:
    std::atomic<int> values_[2]{0, 0};
    mutable std::atomic<bool> encoding_[2]{false, false};
};

class RecordSourceTest : public svctest::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        storage.emplace();  // a writer of this test's own, run as a window runs it
        storage->writer().setWaitEachFrame(false);
        backend = std::make_unique<LocalGameBackend>(dir, svc::BackendMode::Reachable, log);
        id = backend->currentPlayerId();
    }
    void TearDown() override {
        backend.reset();
        storage.reset();
        DataDirTest::TearDown();
    }
    eng::StorageWriter& writer() { return storage->writer(); }
    // Hands a save of `level` over; `kept` counts the answers that say it is kept.
    void save(LevelSource& source, int level) {
        source.level = level;
        backend->queueUpload("Savegame", id, source, svc::UploadRule::Replace, [this] {
            ++kept;
            keptOffThread += std::this_thread::get_id() != frameThread;
        });
    }
    // Frames until the writer is idle and its answers are in.
    void settle() {
        for (int i = 0; i < 600 && (writer().busy() || kept < expectedKept); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        writer().waitIdle();
        step();
    }
    int levelKept() {
        auto r = backend->cachedRecord("Savegame", id);
        return r ? r->value("thelevel", -1) : -1;
    }

    std::optional<eng::Storage> storage;
    svc::CallLog log;
    std::unique_ptr<LocalGameBackend> backend;
    std::string id;
    int kept = 0, keptOffThread = 0, expectedKept = 0;
    const std::thread::id frameThread = std::this_thread::get_id();
};

// The writer is held by other work while three saves are handed over: the newest is what the
// device keeps, and each save is answered as kept (on the frame thread) once it is.
TEST_F(RecordSourceTest, OfSavesThatPileUpTheNewestIsWritten) {
    LevelSource source;
    save(source, 1);  // binds the source to the record
    expectedKept = 1;
    settle();
    ASSERT_EQ(levelKept(), 1);

    Gate busy;
    writer().post([&] { busy.pass(); });
    busy.waitEntered();
    for (int level : {2, 3, 4}) {
        save(source, level);
        step();  // the frames go on while the writer is busy
    }
    busy.open();
    expectedKept = 4;
    settle();
    EXPECT_EQ(levelKept(), 4) << "a save that waited was written instead of the newest";
    EXPECT_EQ(source.encoded.back(), 4);
    EXPECT_EQ(kept, 4) << "every save handed over is answered once the newest is kept";
    EXPECT_EQ(keptOffThread, 0) << "an answer ran off the frame thread";
}

// The writer is held in the middle of encoding save 1 while save 2 is handed over: save 2 goes
// into the other buffer, save 1 is written as it was captured, then save 2.
TEST_F(RecordSourceTest, ASaveMadeWhileTheWriterEncodesNeverTouchesTheValuesBeingEncoded) {
    LevelSource source;
    save(source, 1);
    expectedKept = 1;
    settle();
    source.encoded.clear();

    Gate encoding;
    source.holdEncode = &encoding;  // the next save's encoding waits
    save(source, 2);
    encoding.waitEntered();  // the writer encodes save 2's buffer
    save(source, 3);
    step();
    encoding.open();
    expectedKept = 3;
    settle();
    EXPECT_FALSE(source.capturedIntoEncoded.load()) << "a capture wrote into the buffer being encoded";
    EXPECT_EQ(source.encoded, (std::vector<int>{2, 3})) << "each save is encoded as it was captured";
    EXPECT_EQ(levelKept(), 3);
}

}  // namespace
