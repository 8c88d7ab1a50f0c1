#include "media/iso_track.h"

namespace data_repair {

namespace {

IsoBox trakChild(ByteView moov, const IsoBox& trak, const std::vector<std::string>& path)
{
    return findIsoBoxPath(moov, trak.payloadStart(), trak.end(), path);
}

} // namespace

uint32_t isoMovieTimescale(ByteView moov)
{
    return readIsoVersionedField(moov, findIsoBoxPath(moov, 0, moov.size(), {"moov", "mvhd"}), 20, 12);
}

uint32_t isoMediaTimescale(ByteView moov, const IsoBox& trak)
{
    return readIsoVersionedField(moov, trakChild(moov, trak, {"mdia", "mdhd"}), 20, 12);
}

uint32_t isoTrackId(ByteView moov, const IsoBox& trak)
{
    return readIsoVersionedField(moov, trakChild(moov, trak, {"tkhd"}), 20, 12);
}

std::string isoHandlerType(ByteView moov, const IsoBox& trak)
{
    const IsoBox hdlr = trakChild(moov, trak, {"mdia", "hdlr"});
    return hdlr.valid ? bytesToString(moov, hdlr.payloadStart() + 8, 4) : std::string();
}

std::string isoSampleEntryType(ByteView moov, const IsoBox& trak)
{
    const IsoBox stsd = trakChild(moov, trak, {"mdia", "minf", "stbl", "stsd"});
    return stsd.valid ? bytesToString(moov, stsd.payloadStart() + 12, 4) : std::string();
}

uint64_t isoMovieTime(uint64_t mediaTicks, uint32_t movieTimescale, uint32_t mediaTimescale)
{
    if (mediaTimescale == 0)
        return 0;
    const unsigned __int128 movie = static_cast<unsigned __int128>(mediaTicks) * movieTimescale / mediaTimescale;
    return movie > ~0ull ? ~0ull : static_cast<uint64_t>(movie);
}

} // namespace data_repair
