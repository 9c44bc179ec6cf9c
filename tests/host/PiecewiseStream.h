/*
 * Serves bytes the caller keeps as a read stream that reports its full size and can cut every read
 * to at most `piece` bytes, so code reading from it must cope with short reads. Reading and
 * position come from MemoryStream, while the size query and the extra interface are answered here.
 * Both bases share MemoryStream's reference count.
 */
#pragma once

#include <pluginterfaces/base/ibstream.h>
#include <public.sdk/source/common/memorystream.h>

#include <algorithm>
#include <limits>

namespace vst3_testing
{
/** A host's stream over bytes it holds: it tells its size (ISizeableStream), as the streams of
    many hosts do, and hands the bytes over at most `piece` at a time. */
class PiecewiseStream
    : public Steinberg::MemoryStream
    , public Steinberg::ISizeableStream
{
public:
    PiecewiseStream (const void* data, size_t dataSize,
                     Steinberg::int32 pieceSize = std::numeric_limits<Steinberg::int32>::max())
        : Steinberg::MemoryStream (const_cast<void*> (data), (Steinberg::TSize) dataSize)
        , piece (pieceSize)
    {
    }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesRead) override
    {
        // With piece 64, a request for 1000 bytes yields 64 and sets numBytesRead to 64; the
        // default cap, int32's maximum, never shortens a read.
        return Steinberg::MemoryStream::read (buffer, std::min (numBytes, piece), numBytesRead);
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& streamSize) override
    {
        streamSize = size;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64) override
    {
        // The size is fixed by the caller's bytes, so any request to change it is refused.
        return Steinberg::kResultFalse;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::ISizeableStream::iid))
        {
            // The returned interface pointer carries its own reference, as queryInterface
            // requires.
            addRef();
            *object = static_cast<Steinberg::ISizeableStream*> (this);
            return Steinberg::kResultOk;
        }

        return Steinberg::MemoryStream::queryInterface (iid, object);
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return Steinberg::MemoryStream::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return Steinberg::MemoryStream::release(); }

private:
    Steinberg::int32 piece;
};
} // namespace vst3_testing
