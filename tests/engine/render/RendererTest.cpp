// The renderer over any back end: what reaches the back end, and the lifetime of the textures
// a picture holds in every renderer that drew it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

using namespace Brindlewood::Engine;

namespace {

// What a back end was asked to do, kept by the test so it can be read after the back end has
// gone.
struct Record {
    // Goes up in the constructor of Texture and down in its destructor, so it is the number of
    // textures alive at this moment, not the number ever made.
    int liveTextures = 0;
    // Counts accepted uploads, refills of an existing texture included: a picture uploaded,
    // changed and uploaded again gives 2 here while liveTextures stays at 1.
    int uploads = 0;
    size_t uploadedBytes = 0;
    int refusedUploads = 0;
    std::vector<std::string> draws;
    bool refuse = false;       // uploads fail, as a card out of memory would
    bool keepsPixels = false;  // textures keep a copy of the pixels, as a card does
};

// A back end of the test's own: it draws nothing and writes down what it was asked.
class RecordingBackend final : public RenderBackend {
public:
    // The record is held by reference and must outlive the back end and its textures, because a
    // texture still writes to it while being destroyed.
    explicit RecordingBackend(Record& record) : _record(record) {}

    std::string_view name() const override { return "recording"; }
    int width() const override { return 16; }
    int height() const override { return 8; }
    void RefreshSize() override {}
    void SetResolution(int, int) override {}
    bool SetVSync(bool) override { return false; }
    int outputWidth() const override { return 16; }
    int outputHeight() const override { return 8; }
    void BeginFrame(Color) override { _record.draws.push_back("begin"); }
    void FillRect(Rect, Color) override { _record.draws.push_back("fill"); }
    void DrawImage(const RenderTexture& texture, Rect, Color) override {
        _record.draws.push_back("image " + Held(texture));
    }
    // A batch leaves a single entry with its size in front, such as "2 x image tile", so it can be
    // told from two separate draws.
    void DrawImages(const RenderTexture& texture, std::span<const ImageQuad> quads) override {
        _record.draws.push_back(std::to_string(quads.size()) + " x image " + Held(texture));
    }
    void SetClip(const Rect*) override {}
    void EndFrame() override {}
    // A refusal leaves the pointer null, which is how the caller learns that there is no texture
    // to draw with. Otherwise a texture already there is kept and refilled, and a new one is made
    // only for a null pointer.
    void Upload(const Image& image, std::unique_ptr<RenderTexture>& texture) override {
        if (_record.refuse) {
            ++_record.refusedUploads;
            texture.reset();
            return;
        }
        ++_record.uploads;
        // Asking for the pixels makes a generated picture if it has none at that moment, so the
        // byte count also shows that the picture arrived whole.
        _record.uploadedBytes += image.pixels().size();
        if (texture == nullptr) {
            texture = std::make_unique<Texture>(_record);
        }
        // The cast holds because the textures handed to this back end are those it made itself.
        // The name is written at every accepted upload, so a draw is logged under the name of the
        // last picture put into the texture.
        static_cast<Texture&>(*texture).name = image.name();
    }
    Image Capture() const override { return Image::Solid(1); }
    // Logged like a draw, so that a test can see whether a read got this far. A const method may
    // write here because the record is a reference, not a part of the object.
    Color PixelAt(int, int) const override {
        _record.draws.push_back("pixel");
        return Color::White();
    }
    void SavePng(const std::filesystem::path&) const override {}
    bool texturesKeepPixels() const override { return _record.keepsPixels; }

private:
    struct Texture final : RenderTexture {
        explicit Texture(Record& r) : record(r) { ++record.liveTextures; }
        ~Texture() override { --record.liveTextures; }
        Record& record;
        std::string name;
    };
    static std::string Held(const RenderTexture& texture) {
        return static_cast<const Texture&>(texture).name;
    }

    Record& _record;
};

// The renderer owns the back end, but the record stays with the caller and can still be read once
// the renderer is destroyed.
std::unique_ptr<Renderer> Recording(Record& record) {
    return std::make_unique<Renderer>(std::make_unique<RecordingBackend>(record));
}

Image Named(const std::string& name) {
    Image image = Image::Solid(2);
    image.SetName(name);
    return image;
}

// Three renderers at once: two over recording back ends, one off-screen.
class ThreeRenderers : public ::testing::Test {
protected:
    // The records stand before the renderers because members are destroyed in reverse order: the
    // textures of a renderer count themselves out of a record that must still exist.
    Record a;
    Record b;
    std::unique_ptr<Renderer> first = Recording(a);
    std::unique_ptr<Renderer> second = Recording(b);
    std::unique_ptr<Renderer> offscreen = Renderer::CreateOffscreen(4, 4);

    // Expects exactly one texture in each renderer after the draw, so it suits renderers that hold
    // nothing yet or only this picture.
    void DrawWithAll(const Image& image) {
        for (Renderer* renderer : {first.get(), second.get(), offscreen.get()}) {
            renderer->DrawImage(image, {0, 0, 2, 2}, Color::White());
            EXPECT_EQ(renderer->uploadedCount(), 1u) << renderer->backendName();
        }
    }
};

TEST_F(ThreeRenderers, APictureThatGoesFreesItsTextureInEveryRendererThatDrewIt) {
    {
        // The inner scope ends the life of the picture while the three renderers live on, so the
        // counts below can fall only because the picture told them it was going.
        const Image disc = Named("disc");
        DrawWithAll(disc);
        EXPECT_EQ(a.liveTextures, 1);
        EXPECT_EQ(b.liveTextures, 1);
    }
    EXPECT_EQ(a.liveTextures, 0);
    EXPECT_EQ(b.liveTextures, 0);
    // The off-screen renderer has no record to look into; its own count is the one thing that
    // shows its texture went.
    for (Renderer* renderer : {first.get(), second.get(), offscreen.get()}) {
        EXPECT_EQ(renderer->uploadedCount(), 0u) << renderer->backendName();
    }
}

TEST_F(ThreeRenderers, ARendererThatGoesFirstTakesItsTexturesAndLeavesThePictureDrawable) {
    Image ring = Named("ring");
    DrawWithAll(ring);

    // The picture outlives these two, so whatever ties it to them has to be undone from the
    // renderer's side.
    first.reset();
    offscreen.reset();
    EXPECT_EQ(a.liveTextures, 0);
    EXPECT_EQ(b.liveTextures, 1);

    // The picture still draws, changes and moves; none of it reaches a renderer that is gone
    // (the sanitizer build would stop on one that did).
    ring.SetPixels(1, 1, {255, 255, 255, 255});
    second->DrawImage(ring, {0, 0, 2, 2}, Color::White());
    // One upload came from DrawWithAll and the second from the changed pixels.
    EXPECT_EQ(b.uploads, 2);
    // A texture does not travel with a moved picture: it is dropped here, and the new object is
    // uploaded afresh at its next draw.
    Image moved = std::move(ring);
    EXPECT_EQ(b.liveTextures, 0) << "the moved-from picture's texture goes";
    EXPECT_EQ(second->uploadedCount(), 0u);
    second->DrawImage(moved, {0, 0, 2, 2}, Color::White());
    EXPECT_EQ(b.liveTextures, 1);
    second.reset();
    EXPECT_EQ(b.liveTextures, 0);
}

TEST(RendererTextures, APictureIsUploadedOnceAndAgainOnlyAfterItsPixelsChange) {
    Record record;
    auto renderer = Recording(record);
    Image tile = Named("tile");
    for (int frame = 0; frame < 3; ++frame) {
        renderer->DrawImage(tile, {0, 0, 2, 2}, Color::White());
        // Single draws and batches share one texture, so these six calls in three frames need one
        // upload between them.
        renderer->DrawImages(tile, std::vector<ImageQuad>(2, {{0, 0, 1, 1}, Color::White()}));
    }
    EXPECT_EQ(record.uploads, 1);
    tile.SetPixels(1, 1, {1, 2, 3, 4});
    renderer->DrawImage(tile, {0, 0, 2, 2}, Color::White());
    EXPECT_EQ(record.uploads, 2);
    EXPECT_EQ(record.liveTextures, 1) << "the back end refills the texture it has";
    EXPECT_EQ(record.draws.back(), "image tile");
}

TEST(RendererTextures, AGeneratedPictureIsMadeAtItsFirstDrawAndLetGoOfWhereTheBackEndKeepsACopy) {
    for (bool keeps : {false, true}) {
        SCOPED_TRACE(keeps ? "the back end keeps a copy" : "the back end keeps none");
        Record record;
        record.keepsPixels = keeps;
        auto renderer = Recording(record);
        // The picture is const, yet its pixels are made and let go of during draws; neither counts
        // as a change that would call for a new upload.
        const Image disc = Image::Disc(8);
        EXPECT_EQ(disc.timesMade(), 0);
        for (int frame = 0; frame < 3; ++frame) {
            renderer->DrawImage(disc, {0, 0, 2, 2}, Color::White());
        }
        EXPECT_EQ(record.uploads, 1);
        EXPECT_EQ(record.uploadedBytes, 8u * 8u * 4u);
        // With a back end that keeps a copy the pixels are gone after the first frame, and the two
        // later draws must manage with the texture instead of making them again.
        EXPECT_EQ(disc.timesMade(), 1);
        EXPECT_EQ(disc.holdsPixels(), !keeps);
    }
}

TEST(RendererTextures, AGeneratedPictureLetGoOfIsMadeAgainTheSameForAnotherRenderer) {
    const Image ring = Image::Ring(16, 0.2f);
    auto first = Renderer::CreateOffscreen(8, 8);
    auto second = Renderer::CreateOffscreen(8, 8);
    for (Renderer* renderer : {first.get(), second.get()}) {
        renderer->BeginFrame(Color::Black());
        renderer->DrawImage(ring, {0, 0, 8, 8}, Color::White());
        // Each off-screen renderer lets go of the pixels after its draw, so the second finds none
        // and has to have them made again, which gives the 2 below.
        EXPECT_FALSE(ring.holdsPixels());
    }
    EXPECT_EQ(ring.timesMade(), 2);
    EXPECT_EQ(first->Capture().pixels(), second->Capture().pixels());
    // The point is at the left edge, halfway down, where the band of the ring passes. The frame
    // was cleared to black, so a bright red part can only come from the ring.
    EXPECT_GT(first->PixelAt(0, 4).r, 0.5f) << "the ring was drawn";
}

TEST(RendererTextures, APictureTheBackEndCannotHoldIsSkippedAndTriedAgainOnlyWhenItChanges) {
    Record record;
    record.refuse = true;
    auto renderer = Recording(record);
    Image huge = Named("huge");
    for (int frame = 0; frame < 3; ++frame) {
        renderer->DrawImage(huge, {0, 0, 2, 2}, Color::White());
        renderer->DrawImages(huge, std::vector<ImageQuad>(2, {{0, 0, 1, 1}, Color::White()}));
    }
    // The renderer remembers the refusal: six calls lead to one attempt, and none of them reaches
    // the back end as a draw.
    EXPECT_EQ(record.refusedUploads, 1) << "one failure is not repeated every frame";
    EXPECT_TRUE(record.draws.empty());

    record.refuse = false;
    // The new pixels are what earns the picture another attempt, so they are set before the draw.
    huge.SetPixels(1, 1, {1, 2, 3, 4});
    renderer->DrawImage(huge, {0, 0, 2, 2}, Color::White());
    EXPECT_EQ(record.draws, (std::vector<std::string>{"image huge"}));
}

TEST(RendererDraws, WhatWouldDrawNothingNeverReachesTheBackEnd) {
    const Image picture = Named("p");
    const Image empty;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the pictures
        // come in as arguments.
        void (*draw)(Renderer&, const Image& picture, const Image& empty);
    };
    const Case cases[] = {
        {"a clear fill",
         [](Renderer& r, const Image&, const Image&) {
             r.FillRect({0, 0, 4, 4}, Color::White().WithAlpha(0));
         }},
        {"a clear tint",
         [](Renderer& r, const Image& p, const Image&) {
             r.DrawImage(p, {0, 0, 4, 4}, Color::White().WithAlpha(0));
         }},
        {"an empty picture",
         [](Renderer& r, const Image&, const Image& e) {
             r.DrawImage(e, {0, 0, 4, 4}, Color::White());
         }},
        {"no width",
         [](Renderer& r, const Image& p, const Image&) {
             r.DrawImage(p, {0, 0, 0, 4}, Color::White());
         }},
        {"no height",
         [](Renderer& r, const Image& p, const Image&) {
             r.DrawImage(p, {0, 0, 4, 0}, Color::White());
         }},
        {"no copies", [](Renderer& r, const Image& p, const Image&) { r.DrawImages(p, {}); }},
        {"copies of an empty picture",
         [](Renderer& r, const Image&, const Image& e) {
             r.DrawImages(e, std::vector<ImageQuad>(1, {{0, 0, 1, 1}, Color::White()}));
         }},
        {"a pixel outside",
         [](Renderer& r, const Image&, const Image&) {
             // The back end is 16 wide, so x runs from 0 to 15 and 16 is the first column outside.
             // Had the question been passed on, the record would hold "pixel".
             EXPECT_EQ(r.PixelAt(16, 0), Color::Clear());
             EXPECT_EQ(r.PixelAt(0, -1), Color::Clear());
         }},
    };
    for (const Case& c : cases) {
        Record record;
        auto renderer = Recording(record);
        c.draw(*renderer, picture, empty);
        EXPECT_TRUE(record.draws.empty()) << c.what;
        // Checked apart from the draws: an upload for something that is then skipped would leave
        // the list of draws empty.
        EXPECT_EQ(record.uploads, 0) << c.what;
    }
}

TEST(RendererDraws, AMirroredPictureReachesTheBackEndAsGiven) {
    Record record;
    auto renderer = Recording(record);
    renderer->BeginFrame(Color::Black());
    renderer->FillRect({0, 0, 1, 1}, Color::White());
    // A negative width mirrors: from x 4 with width -4 the picture covers 0 to 4, so only a width
    // of exactly zero may be skipped. The picture is a temporary and gone after this statement,
    // but the record keeps its name as text.
    renderer->DrawImage(Named("flag"), {4, 0, -4, 2}, Color::White());
    EXPECT_EQ(record.draws, (std::vector<std::string>{"begin", "fill", "image flag"}));
}

}  // namespace
