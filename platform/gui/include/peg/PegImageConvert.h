#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct PegBitmap;
struct GifFileType;

// Decodes an image that arrives in pieces into kit bitmaps.
//
// The converter pulls its input: when it needs bytes it raises dataRequest,
// and the callback hands it bytes with offer (which answers how many it
// took, never more than the input size it was configured with) or ends the
// input with endInput; a callback that answers false ends the input too.
// frameDone follows every finished frame and imageDone the end of the image
// (answering false to either stops the read). error carries a text
// (errorText) and ends the read.
//
// Pictures wider or taller than PegBitmap::maxSide, or whose 32-bit pixels
// would take more than PegBitmap::maxBytes, are refused with an error
// before anything is allocated for them.
class PegImageConvert {
public:
    enum class Event { dataRequest, frameDone, imageDone, error };
    using Callback = std::function<bool(PegImageConvert& converter, Event event)>;

    // Where a frame lies in the picture and how long it shows.
    struct FrameInfo {
        int left = 0;
        int top = 0;
        int delay = 0; // hundredths of a second
        bool hasTransparency = false;
        int transparentIndex = 0;
    };

    static constexpr std::size_t defaultInputSize = 1600;

    virtual ~PegImageConvert();
    PegImageConvert(const PegImageConvert&) = delete;
    PegImageConvert& operator=(const PegImageConvert&) = delete;

    // mode: 0 keeps the decoded depth (the only mode); inputSize: the most
    // bytes one offer hands over (0: the default); options: none yet.
    void configure(int mode, int inputSize, int options);
    void setCallback(Callback callback);

    std::size_t offer(const std::uint8_t* data, std::size_t count);
    void endInput();

    // Reads until frames more frames are done or the image ends: 1 when at
    // least one frame came and no error stopped it, else 0. Called again it
    // goes on where it stopped.
    int readImage(int frames);
    // Ends decoding: gives every 8-bit frame its colour table.
    virtual void complete();

    int frameCount() const { return static_cast<int>(mFrames.size()); }
    // The frame's bitmap, still owned by the converter; take hands it over.
    PegBitmap* bitmap(int frame) const;
    PegBitmap* takeBitmap(int frame);
    const FrameInfo* frameInfo(int frame) const;
    const std::string& errorText() const { return mError; }
    bool imageEnded() const { return mEnded; }

protected:
    PegImageConvert();

    // Runs the decoder on the buffered input until it needs more, the image
    // ends, or the frames wanted are done; answers false on an error.
    virtual bool decode() = 0;

    // For decoders: what is buffered and not yet used, and the raising of
    // events. needData asks for more input and answers false at its end.
    const std::uint8_t* pending() const { return mInput.data() + mUsed; }
    std::size_t pendingSize() const { return mInput.size() - mUsed; }
    void consume(std::size_t n);
    bool needData();
    bool inputEnded() const { return mInputEnded; }
    bool fail(const std::string& text);
    // A frame is done: the converter owns bitmap from here.
    bool addFrame(PegBitmap* bitmap, const FrameInfo& info, std::vector<std::uint32_t> colors = {});
    bool endImage();
    bool wantsMore() const { return mWanted > 0 && !mStopped; }

private:
    struct Frame {
        PegBitmap* bitmap;
        FrameInfo info;
        std::vector<std::uint32_t> colors; // 8-bit frames: the colour table
    };
    bool raise(Event event);

    Callback mCallback;
    std::size_t mInputSize = defaultInputSize;
    std::vector<std::uint8_t> mInput;
    std::size_t mUsed = 0;
    bool mInputEnded = false;
    bool mEnded = false;
    bool mStopped = false;
    bool mFailed = false;
    int mWanted = 0;
    int mDoneInRead = 0;
    std::string mError;
    std::vector<Frame> mFrames;
};

// PNG through libpng's progressive reader: every colour type, palette with
// tRNS, 16 bits; decoded to 32 bits with T = 255 - alpha.
class PegPngConvert : public PegImageConvert {
public:
    struct State; // the decoder's, kept with it

    PegPngConvert();
    ~PegPngConvert() override;

protected:
    bool decode() override;

private:
    std::unique_ptr<State> mPng;
};

// GIF through giflib record by record: frames are 8-bit index bitmaps with
// their offsets, delays and transparent index; each readImage(1) decodes
// exactly the next frame.
class PegGifConvert : public PegImageConvert {
public:
    struct State; // the decoder's, kept with it

    PegGifConvert();
    ~PegGifConvert() override;

    bool hasGlobalColorTable() const;
    // Red, green, blue of each entry of the global colour table.
    const std::vector<std::uint8_t>& globalColorTable() const;
    int screenWidth() const;
    int screenHeight() const;
    // A loop extension was seen or a second frame came.
    bool isAnimated() const;

protected:
    bool decode() override;

private:
    // giflib's input: pulls length bytes through the callback.
    static int input(GifFileType* gif, std::uint8_t* out, int length);
    int pull(std::uint8_t* out, int length);
    bool open();
    bool readFrame();
    bool readExtension();

    std::unique_ptr<State> mGif;
};

// BMP: 1, 4, 8, 16, 24 and 32 bits, bit fields for 16 and 32, bottom-up and
// top-down, decoded to 32 bits; compressed (run-length) files are an error.
class PegBmpConvert : public PegImageConvert {
public:
    PegBmpConvert();
    ~PegBmpConvert() override;

protected:
    bool decode() override;
};
