#!/usr/bin/python3
"""A small, independent reader of MXF files, written from SMPTE ST 336 (KLV coding) and
SMPTE ST 377-1 (MXF file format) alone. The kit's tests use it to check what the kit writes and
to compare what the kit reads.

It knows:
  - the KLV walk: 16-byte keys, BER lengths (short form, long forms 0x81..0x88), values;
    keys of category 4 (labels) stand alone without a length;
  - the primer pack: a batch of (2-byte local tag, 16-byte UL) entries;
  - local sets with 2-byte tags and 2-byte lengths (key byte 5 = 0x53) or BER lengths (0x13).

Printed lines (one fact each, so that callers can compare text):
  E <offset> <key> <form> <length>        every top-level element; form "01" for the short form,
                                          else the first length byte ("83"), "--" for a label
  P <tag> <key>                           every entry of every primer pack, in file order
  S <offset> <key> <length>               every local set with 2-byte tags
  I <tag> <length> <crc32>                its items in file order
  V <offset> <tag> <hex>                  (--values) after each I line: the item value's file
                                          offset and its bytes
  R <key>                                 (--resolve) a local set after the first primer pack,
  Q <key> <length> <crc32>                with its items' keys from that primer, ordered by key
                                          bytes 0-6 and 8-15 (byte 7, the version, ignored)
Keys are upper-case hexadecimal bytes joined by "."; tags four hexadecimal digits; offsets and
lengths decimal; crc32 as eight hexadecimal digits of zlib.crc32.

Structural metadata (ST 377-1 Annex B, the local sets of the header metadata), with "sets":
  N <set> <instance uid>                  every structural set after the first primer pack, by name
  V <class>.<property> <value>            its items that the standard's local tags name, in file
                                          order, under the class that declares the property
Values: integers decimal, rationals n/d, booleans 0/1, timestamps Y-M-D h:m:s.q, versions a.b.c.d.e,
labels, UUIDs, UMIDs and references as upper-case hexadecimal, strings as their text (UTF-16BE;
anything outside printable ASCII as \\uXXXX),
arrays and batches as [a,b,...].

Partitions, the random index and index table segments (command "structure"):
  X <offset> <kind> <status> <major>.<minor> kag=<> this=<> previous=<> footer=<> header=<>
    index=<> indexSID=<> bodyOffset=<> bodySID=<> op=<key> containers=<n>
                                          every partition pack (kind and status: key bytes 14, 15)
  F <offset> <after pack>                 where the partition pack's fill ends (header metadata)
  Y <bodySID> <offset>                    every entry of the random index pack
  Z <overall length> <pack length> <end>  the random index pack's overall length, its real length,
                                          and whether it ends the file (1) or not (0)
  T <offset> rate=<n>/<d> start=<> duration=<> editUnitByteCount=<> indexSID=<> bodySID=<>
    slices=<> posTables=<> entries=<n>    every index table segment
  N <position> <temporal offset> <key-frame offset> <flags as two hex digits> <stream offset>
  G <bodySID> <stream offset> <key> <length>
                                          every element of a body (essence container stream
                                          offsets count from bodyOffset of each partition)
  W <stream offset> <bitmap> <rate> <continuity count> <user stamp>
                                          every SDTI-CP system metadata pack of a body (SMPTE 326
                                          and 385: bitmap, rate, type, channel handle, continuity
                                          count, label, creation and user stamps; stamps as 34 hex
                                          digits)
  K <version>...                          (--fill-keys) at the end: the version bytes of every fill
                                          item key met, each once, in the order first met

With "sets --extensions", also the descriptor extensions: the sound descriptors of ST 382 (static
local tags), the MPEG video descriptor of ST 381-1, the MPEG-4 visual and AVC sub-descriptors of
ST 381-2/381-3 and the VBI/ANC data descriptors of ST 436, whose dynamic tags are resolved through
the primer by their labels (byte 7 ignored). AVC parameter-set arrays print as [hex,...].

"header FILE OUT" writes the header metadata of the header partition: the HeaderByteCount bytes from
the primer pack on (ST 377-1 partition pack, HeaderByteCount at value offset 32; a KLV fill item
between the partition pack and the primer pack is not counted).

"check FILE" reads a finished file's structure and prints one "error: ..." line on standard error for
every place where it disagrees with itself: a partition pack whose ThisPartition, PreviousPartition or
FooterPartition is not where the packs stand, a pack that is not closed and complete, a KAG of 0, an
operational pattern or essence container batch that differs between packs or is no label, a
HeaderByteCount or IndexByteCount that does not end on an element boundary, a BodySID, BodyOffset or
IndexSID that does not match the partition's content, a random index pack that is missing, does not end
the file or lists other partitions (a file may have none), and index entries whose temporal or key-frame offsets leave the
indexed edit units or whose stream offsets leave the essence. It exits 1 when it printed any.

Usage: st377.py dump [--resolve] [--values] FILE
       st377.py sets [--extensions] FILE
       st377.py structure [--digests] [--fill-keys] [--cut-short] FILE
                                     (--digests: G lines end with the value's crc32;
                                      --cut-short: the file may end inside an element, as a
                                      recording whose writer was killed does: the walk ends
                                      before that element)
       st377.py header FILE OUT
       st377.py check FILE
       st377.py utf16-decode HEX     (prints the code points of a UTF-16BE value, one per line)
       st377.py utf16-encode CP...   (prints the UTF-16BE bytes of the code points as HEX)
"""

import mmap
import os
import struct
import sys
import zlib

PRIMER_PACK = bytes.fromhex("060E2B34020501010D01020101050100")


class KLVError(Exception):
    pass


def key_text(key):
    return ".".join("%02X" % b for b in key)


def same_ul(a, b):
    """ST 336: byte 8 (the version byte, index 7) does not distinguish two labels."""
    return a[:7] == b[:7] and a[8:] == b[8:]


def read_ber(data, pos):
    """Returns (length, form, position after the length field)."""
    if pos >= len(data):
        raise KLVError("length beyond end at %d" % pos)
    first = data[pos]
    if first < 0x80:
        return first, 0x01, pos + 1
    n = first & 0x7F
    if n == 0 or n > 8:
        raise KLVError("BER form 0x%02X at %d" % (first, pos))
    if pos + 1 + n > len(data):
        raise KLVError("length beyond end at %d" % pos)
    return int.from_bytes(data[pos + 1:pos + 1 + n], "big"), first, pos + 1 + n


def walk(data, cut_short=False):
    """Yields (offset, key, form, length, value offset) for every top-level element. cut_short: the file
    may end inside an element (a recording whose writer was killed); the walk ends before it."""
    pos = 0
    while pos < len(data):
        if pos + 16 > len(data):
            if cut_short:
                return
            raise KLVError("key beyond end at %d" % pos)
        key = data[pos:pos + 16]
        if key[:4] != b"\x06\x0e\x2b\x34":
            raise KLVError("not an SMPTE key at %d" % pos)
        if key[4] == 0x04:
            yield pos, key, None, 0, pos + 16
            pos += 16
            continue
        if cut_short:
            first = data[pos + 16] if pos + 16 < len(data) else None
            if first is None or (first >= 0x80 and pos + 17 + (first & 0x7F) > len(data)):
                return
        length, form, value = read_ber(data, pos + 16)
        if value + length > len(data):
            if cut_short:
                return
            raise KLVError("value beyond end at %d" % pos)
        yield pos, key, form, length, value
        pos = value + length


def parse_primer(value):
    count, item_size = struct.unpack(">II", value[:8])
    if item_size < 18 or 8 + count * item_size != len(value):
        raise KLVError("primer batch %d x %d in %d bytes" % (count, item_size, len(value)))
    entries = []
    for i in range(count):
        at = 8 + i * item_size
        tag = struct.unpack(">H", value[at:at + 2])[0]
        entries.append((tag, value[at + 2:at + 18]))
    return entries


def is_two_byte_tag_local_set(key):
    return key[4] == 0x02 and key[5] in (0x53, 0x13)


def local_items(key, value):
    """Yields (tag, length, bytes, offset in the set) of a local set with 2-byte tags."""
    pos = 0
    while pos < len(value):
        if pos + 2 > len(value):
            raise KLVError("tag beyond set end")
        tag = struct.unpack(">H", value[pos:pos + 2])[0]
        if key[5] == 0x53:
            if pos + 4 > len(value):
                raise KLVError("length beyond set end")
            length = struct.unpack(">H", value[pos + 2:pos + 4])[0]
            at = pos + 4
        else:
            length, _, at = read_ber(value, pos + 2)
        if at + length > len(value):
            raise KLVError("item beyond set end")
        yield tag, length, value[at:at + length], at
        pos = at + length


def crc(b):
    return "%08X" % (zlib.crc32(b) & 0xFFFFFFFF)


def dump(data, resolve, out, values=False):
    primer = None
    for offset, key, form, length, at in walk(data):
        value = data[at:at + length]
        out.append("E %d %s %s %d" % (offset, key_text(key), "--" if form is None else "%02X" % form, length))
        if same_ul(key, PRIMER_PACK):
            entries = parse_primer(value)
            for tag, ul in entries:
                out.append("P %04X %s" % (tag, key_text(ul)))
            if primer is None:
                primer = {}
                for tag, ul in entries:
                    primer.setdefault(tag, ul)
        elif is_two_byte_tag_local_set(key):
            out.append("S %d %s %d" % (offset, key_text(key), length))
            items = list(local_items(key, value))
            for tag, n, b, item_at in items:
                out.append("I %04X %d %s" % (tag, n, crc(b)))
                if values:
                    out.append("V %d %04X %s" % (at + item_at, tag, b.hex().upper()))
            if resolve and primer is not None:
                out.append("R %s" % key_text(key))
                resolved = [(primer[tag], n, b) for tag, n, b, _ in items if tag in primer]
                resolved.sort(key=lambda r: r[0][:7] + r[0][8:])
                for ul, n, b in resolved:
                    out.append("Q %s %d %s" % (key_text(ul), n, crc(b)))


# Structural set keys: byte 13 and 14 of 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.xx.00.
STRUCTURAL_SETS = {
    0x08: "CommentMarker", 0x0F: "Sequence", 0x11: "SourceClip", 0x14: "TimecodeComponent",
    0x18: "ContentStorage", 0x23: "EssenceContainerData", 0x27: "PictureDescriptor",
    0x28: "CDCIPictureDescriptor", 0x29: "RGBAPictureDescriptor", 0x2F: "Preface", 0x30: "Identification",
    0x32: "NetworkLocator", 0x33: "TextLocator", 0x36: "MaterialPackage", 0x37: "SourcePackage",
    0x39: "EventTrack", 0x3A: "StaticTrack", 0x3B: "TimelineTrack", 0x41: "DMSegment", 0x42: "SoundDescriptor",
    0x43: "DataDescriptor", 0x44: "MultipleDescriptor", 0x45: "DMSourceClip", 0x67: "ContainerConstraintsSubDescriptor",
}
STRUCTURAL_PREFIX = bytes.fromhex("060E2B34025301010D01010101")
EXTENSION_SETS = {
    0x47: "AES3AudioDescriptor", 0x48: "WaveAudioDescriptor", 0x51: "MPEGVideoDescriptor",
    0x5B: "VBIDataDescriptor", 0x5C: "ANCDataDescriptor", 0x68: "MPEG4VideoSubDescriptor",
    0x6E: "AVCVideoSubDescriptor",
}

# ST 382 static local tags of the wave and AES3 descriptors.
SOUND_TAGS = {
    0x3D0A: ("WaveAudioDescriptor", "blockAlign", "u16"), 0x3D0B: ("WaveAudioDescriptor", "sequenceOffset", "u8"),
    0x3D09: ("WaveAudioDescriptor", "averageBytesPerSecond", "u32"),
    0x3D32: ("WaveAudioDescriptor", "channelAssignment", "hex"),
    0x3D29: ("WaveAudioDescriptor", "peakEnvelopeVersion", "u32"),
    0x3D2A: ("WaveAudioDescriptor", "peakEnvelopeFormat", "u32"),
    0x3D2B: ("WaveAudioDescriptor", "pointsPerPeakValue", "u32"),
    0x3D2C: ("WaveAudioDescriptor", "peakEnvelopeBlockSize", "u32"),
    0x3D2D: ("WaveAudioDescriptor", "peakChannels", "u32"), 0x3D2E: ("WaveAudioDescriptor", "peakFrames", "u32"),
    0x3D2F: ("WaveAudioDescriptor", "peakOfPeaksPosition", "i64"),
    0x3D30: ("WaveAudioDescriptor", "peakEnvelopeTimestamp", "ts"),
    0x3D31: ("WaveAudioDescriptor", "peakEnvelopeDataStream", "batch"),
    0x3D0D: ("AES3AudioDescriptor", "emphasis", "u8"), 0x3D0F: ("AES3AudioDescriptor", "blockStartOffset", "u16"),
    0x3D08: ("AES3AudioDescriptor", "auxiliaryBitsMode", "u8"),
    0x3D10: ("AES3AudioDescriptor", "channelStatusDataMode", "batch"),
    0x3D11: ("AES3AudioDescriptor", "fixedChannelStatusData", "batch"),
}

# Items with dynamic tags, by label with byte 7 cleared.
def _ul(text):
    b = bytearray.fromhex(text.replace(".", ""))
    b[7] = 0
    return bytes(b)

_MPEG2 = "060E2B34010101000401060201%s0000"
_AVC = "060E2B34010101000401060601%s0000"
_MPEG4 = "060E2B34010101000401060202%s0000"
DYNAMIC = {_ul("060E2B34010101000601010406100000"): ("GenericDescriptor", "genericSubDescriptors", "batch")}
for xx, name, kind in (("02", "singleSequence", "bool"), ("03", "constantBFrames", "bool"),
                       ("04", "codedContentType", "u8"), ("05", "lowDelay", "bool"), ("06", "closedGOP", "bool"),
                       ("07", "identicalGOP", "bool"), ("08", "maxGOP", "u16"), ("09", "bPictureCount", "u16"),
                       ("0A", "profileAndLevel", "u8"), ("0B", "bitRate", "u32")):
    DYNAMIC[_ul(_MPEG2 % xx)] = ("MPEGVideoDescriptor", name, kind)
for xx, name, kind in (("02", "singleSequence", "bool"), ("03", "constantBVOPs", "bool"),
                       ("04", "codedContentType", "u8"), ("05", "lowDelay", "bool"), ("06", "closedGOV", "bool"),
                       ("07", "identicalGOV", "bool"), ("08", "maxGOV", "u16"), ("09", "bVOPCount", "u16"),
                       ("0A", "profileAndLevel", "u8"), ("0B", "bitRate", "u32")):
    DYNAMIC[_ul(_MPEG4 % xx)] = ("MPEG4VideoSubDescriptor", name, kind)
for xx, name, kind in (("03", "constantBPicture", "bool"), ("04", "codedContentKind", "u8"),
                       ("06", "closedGOP", "bool"), ("07", "identicalGOP", "bool"), ("08", "maxGOP", "u16"),
                       ("09", "bPictureCount", "u16"), ("0A", "profile", "u8"), ("0B", "maximumBitRate", "u32"),
                       ("0C", "profileConstraint", "u8"), ("0D", "level", "u8"), ("0E", "decodingDelay", "u8"),
                       ("0F", "maximumRefFrames", "u8"), ("10", "sequenceParameterSetFlag", "u8"),
                       ("11", "pictureParameterSetFlag", "u8"), ("12", "sequenceParameterSetArray", "psa"),
                       ("13", "pictureParameterSetArray", "psa"), ("14", "averageBitRate", "u32")):
    DYNAMIC[_ul(_AVC % xx)] = ("AVCVideoSubDescriptor", name, kind)

# Local tags of the structural sets: (declaring class, property, type).
TAGS = {
    0x3C0A: ("MetadataRoot", "instanceUID", "uuid"), 0x0102: ("MetadataObject", "generationUID", "uuid"),
    0x3B02: ("Preface", "lastModifiedDate", "ts"), 0x3B05: ("Preface", "version", "u16"),
    0x3B07: ("Preface", "objectModelVersion", "u32"), 0x3B08: ("Preface", "primaryPackage", "hex"),
    0x3B06: ("Preface", "identifications", "ulbatch"), 0x3B03: ("Preface", "contentStorage", "hex"),
    0x3B09: ("Preface", "operationalPattern", "hex"), 0x3B0A: ("Preface", "essenceContainers", "ulbatch"),
    0x3B0B: ("Preface", "dmSchemes", "ulbatch"),
    0x3C09: ("Identification", "thisGenerationUID", "hex"), 0x3C01: ("Identification", "companyName", "utf16"),
    0x3C02: ("Identification", "productName", "utf16"), 0x3C03: ("Identification", "productVersion", "ver"),
    0x3C04: ("Identification", "versionString", "utf16"), 0x3C05: ("Identification", "productUID", "hex"),
    0x3C06: ("Identification", "modificationDate", "ts"), 0x3C07: ("Identification", "toolkitVersion", "ver"),
    0x3C08: ("Identification", "platform", "utf16"),
    0x1901: ("ContentStorage", "packages", "ulbatch"), 0x1902: ("ContentStorage", "essenceContainerData", "ulbatch"),
    0x2701: ("EssenceContainerData", "linkedPackageUID", "hex"), 0x3F06: ("EssenceContainerData", "indexSID", "u32"),
    0x3F07: ("EssenceContainerData", "bodySID", "u32"),
    0x4401: ("GenericPackage", "packageUID", "hex"), 0x4402: ("GenericPackage", "name", "utf16"),
    0x4405: ("GenericPackage", "packageCreationDate", "ts"), 0x4404: ("GenericPackage", "packageModifiedDate", "ts"),
    0x4403: ("GenericPackage", "tracks", "ulbatch"), 0x4701: ("SourcePackage", "descriptor", "hex"),
    0x4801: ("Track", "trackID", "u32"), 0x4804: ("Track", "trackNumber", "u32"), 0x4802: ("Track", "trackName", "utf16"),
    0x4803: ("Track", "segment", "hex"), 0x4B01: ("TimelineTrack", "editRate", "rat"),
    0x4B02: ("TimelineTrack", "origin", "i64"), 0x4901: ("EventTrack", "editRate", "rat"),
    0x4902: ("EventTrack", "origin", "i64"),
    0x0201: ("Component", "dataDefinition", "hex"), 0x0202: ("Component", "duration", "i64"),
    0x1001: ("Sequence", "components", "ulbatch"), 0x1501: ("TimecodeComponent", "startTimecode", "i64"),
    0x1502: ("TimecodeComponent", "roundedTimecodeBase", "u16"), 0x1503: ("TimecodeComponent", "dropFrame", "bool"),
    0x1101: ("SourceReference", "sourcePackageID", "hex"), 0x1102: ("SourceReference", "sourceTrackID", "u32"),
    0x1201: ("SourceClip", "startPosition", "i64"),
    0x2F01: ("GenericDescriptor", "locators", "ulbatch"), 0x3006: ("FileDescriptor", "linkedTrackID", "u32"),
    0x3001: ("FileDescriptor", "sampleRate", "rat"), 0x3002: ("FileDescriptor", "containerDuration", "i64"),
    0x3004: ("FileDescriptor", "essenceContainer", "hex"), 0x3005: ("FileDescriptor", "codec", "hex"),
    0x3F01: ("MultipleDescriptor", "subDescriptors", "ulbatch"),
    0x3215: ("PictureDescriptor", "signalStandard", "u8"), 0x320C: ("PictureDescriptor", "frameLayout", "u8"),
    0x3203: ("PictureDescriptor", "storedWidth", "u32"), 0x3202: ("PictureDescriptor", "storedHeight", "u32"),
    0x3216: ("PictureDescriptor", "storedF2Offset", "i32"), 0x3205: ("PictureDescriptor", "sampledWidth", "u32"),
    0x3204: ("PictureDescriptor", "sampledHeight", "u32"), 0x3206: ("PictureDescriptor", "sampledXOffset", "i32"),
    0x3207: ("PictureDescriptor", "sampledYOffset", "i32"), 0x3208: ("PictureDescriptor", "displayHeight", "u32"),
    0x3209: ("PictureDescriptor", "displayWidth", "u32"), 0x320A: ("PictureDescriptor", "displayXOffset", "i32"),
    0x320B: ("PictureDescriptor", "displayYOffset", "i32"), 0x3217: ("PictureDescriptor", "displayF2Offset", "i32"),
    0x320E: ("PictureDescriptor", "aspectRatio", "rat"), 0x3218: ("PictureDescriptor", "activeFormatDescriptor", "u8"),
    0x320D: ("PictureDescriptor", "videoLineMap", "i32batch"), 0x320F: ("PictureDescriptor", "alphaTransparency", "u8"),
    0x3210: ("PictureDescriptor", "captureGamma", "hex"), 0x3211: ("PictureDescriptor", "imageAlignmentOffset", "u32"),
    0x3213: ("PictureDescriptor", "imageStartOffset", "u32"), 0x3214: ("PictureDescriptor", "imageEndOffset", "u32"),
    0x3212: ("PictureDescriptor", "fieldDominance", "u8"), 0x3201: ("PictureDescriptor", "pictureEssenceCoding", "hex"),
    0x321A: ("PictureDescriptor", "codingEquations", "hex"), 0x3219: ("PictureDescriptor", "colourPrimaries", "hex"),
    0x3301: ("CDCIPictureDescriptor", "componentDepth", "u32"),
    0x3302: ("CDCIPictureDescriptor", "horizontalSubsampling", "u32"),
    0x3308: ("CDCIPictureDescriptor", "verticalSubsampling", "u32"), 0x3303: ("CDCIPictureDescriptor", "colourSiting", "u8"),
    0x330B: ("CDCIPictureDescriptor", "reversedByteOrder", "bool"), 0x3307: ("CDCIPictureDescriptor", "paddingBits", "i16"),
    0x3309: ("CDCIPictureDescriptor", "alphaSamplingDepth", "u32"),
    0x3304: ("CDCIPictureDescriptor", "blackReferenceLevel", "u32"),
    0x3305: ("CDCIPictureDescriptor", "whiteReferenceLevel", "u32"), 0x3306: ("CDCIPictureDescriptor", "colourRange", "u32"),
    0x3D03: ("SoundDescriptor", "audioSamplingRate", "rat"), 0x3D02: ("SoundDescriptor", "locked", "bool"),
    0x3D04: ("SoundDescriptor", "audioReferenceLevel", "i8"), 0x3D05: ("SoundDescriptor", "electroSpatialFormulation", "u8"),
    0x3D07: ("SoundDescriptor", "channelCount", "u32"), 0x3D01: ("SoundDescriptor", "quantizationBits", "u32"),
    0x3D0C: ("SoundDescriptor", "dialNorm", "i8"), 0x3D06: ("SoundDescriptor", "soundEssenceCompression", "hex"),
    0x3E01: ("DataDescriptor", "dataEssenceCoding", "hex"), 0x4001: ("NetworkLocator", "urlString", "utf16"),
    0x4101: ("TextLocator", "locatorName", "utf16"),
}

INTS = {"u8": (">B", 1), "i8": (">b", 1), "u16": (">H", 2), "i16": (">h", 2), "u32": (">I", 4),
        "i32": (">i", 4), "i64": (">q", 8)}


def value_text(kind, b):
    if kind in INTS:
        fmt, n = INTS[kind]
        if len(b) != n:
            raise KLVError("%s of %d bytes" % (kind, len(b)))
        return str(struct.unpack(fmt, b)[0])
    if kind == "bool":
        return "1" if b != b"\x00" else "0"
    if kind == "rat":
        return "%d/%d" % struct.unpack(">ii", b)
    if kind == "ts":
        y, mo, d, h, mi, s, q = struct.unpack(">HBBBBBB", b)
        return "%d-%d-%d %d:%d:%d.%d" % (y, mo, d, h, mi, s, q)
    if kind == "ver":
        return ".".join(str(v) for v in struct.unpack(">HHHHH", b))
    if kind == "hex":
        return b.hex().upper()
    if kind == "psa":
        count, pos, sets = struct.unpack(">I", b[:4])[0], 4, []
        for _ in range(count):
            n = b[pos]
            sets.append(b[pos + 1:pos + 1 + n].hex().upper())
            pos += 1 + n
        if pos != len(b):
            raise KLVError("parameter sets of %d bytes" % len(b))
        return "[" + ",".join(sets) + "]"
    if kind == "utf16":
        return "".join(c if 0x20 <= ord(c) < 0x7F else "\\u%04X" % ord(c) for c in b.decode("utf-16-be"))
    count, size = struct.unpack(">II", b[:8])
    if 8 + count * size != len(b):
        raise KLVError("batch %d x %d in %d bytes" % (count, size, len(b)))
    items = [b[8 + i * size:8 + (i + 1) * size] for i in range(count)]
    if kind == "i32batch":
        return "[" + ",".join(str(struct.unpack(">i", x)[0]) for x in items) + "]"
    return "[" + ",".join(x.hex().upper() for x in items) + "]"


def structural_sets(data, out, extensions=False):
    names = dict(STRUCTURAL_SETS)
    tags = dict(TAGS)
    if extensions:
        names.update(EXTENSION_SETS)
        tags.update(SOUND_TAGS)
    primer = None
    for offset, key, form, length, at in walk(data):
        value = data[at:at + length]
        if same_ul(key, PRIMER_PACK) and primer is None:
            primer = dict((tag, ul) for tag, ul in parse_primer(value))
            continue
        if primer is None or key[:13] != STRUCTURAL_PREFIX or key[15] != 0 or key[14] not in names:
            continue
        items = list(local_items(key, value))
        uid = next((b.hex().upper() for tag, n, b, _ in items if tag == 0x3C0A), "-")
        out.append("N %s %s" % (names[key[14]], uid))
        for tag, n, b, _ in items:
            known = tags.get(tag)
            if known is None and extensions and tag in primer:
                label = bytearray(primer[tag])
                label[7] = 0
                known = DYNAMIC.get(bytes(label))
            if known is not None and tag != 0x3C0A:
                cls, prop, kind = known
                out.append("V %s.%s %s" % (cls, prop, value_text(kind, b)))


PARTITION_PREFIX = bytes.fromhex("060E2B34020501010D01020101")
RIP_KEY = bytes.fromhex("060E2B34020501010D01020101110100")
INDEX_SEGMENT_KEY = bytes.fromhex("060E2B34025301010D01020101100100")
FILL_PREFIX = bytes.fromhex("060E2B34010101")


def is_partition_pack(key):
    return key[:7] == PARTITION_PREFIX[:7] and key[8:13] == PARTITION_PREFIX[8:13] and \
        key[13] in (2, 3, 4) and 1 <= key[14] <= 4 and key[15] == 0


def is_fill(key):
    return key[:7] == FILL_PREFIX and key[8:16] == bytes.fromhex("0301021001000000")


def parse_partition(value):
    fields = struct.unpack(">HHIQQQQQIQI", value[:64])
    op = value[64:80]
    count, size = struct.unpack(">II", value[80:88])
    if size != 16 or 88 + count * size != len(value):
        raise KLVError("partition pack batch %d x %d in %d bytes" % (count, size, len(value)))
    return fields, op, count


def index_segment(value):
    items = {tag: b for tag, _, b, _ in local_items(INDEX_SEGMENT_KEY, value)}
    seg = {}
    num, den = struct.unpack(">ii", items[0x3F0B])
    seg["rate"] = "%d/%d" % (num, den)
    seg["start"] = struct.unpack(">q", items[0x3F0C])[0]
    seg["duration"] = struct.unpack(">q", items[0x3F0D])[0]
    seg["eubc"] = struct.unpack(">I", items[0x3F05])[0] if 0x3F05 in items else 0
    seg["indexSID"] = struct.unpack(">I", items[0x3F06])[0] if 0x3F06 in items else 0
    seg["bodySID"] = struct.unpack(">I", items[0x3F07])[0]
    seg["slices"] = items[0x3F08][0] if 0x3F08 in items else 0
    seg["pos"] = items[0x3F0E][0] if 0x3F0E in items else 0
    entries = []
    if 0x3F0A in items:
        b = items[0x3F0A]
        count, size = struct.unpack(">II", b[:8])
        if count and size < 11 + 4 * seg["slices"] + 8 * seg["pos"]:
            raise KLVError("index entry size %d" % size)
        for i in range(count):
            at = 8 + i * size
            t, k, f, off = struct.unpack(">bbBQ", b[at:at + 11])
            entries.append((t, k, f, off))
    seg["entries"] = entries
    return seg


SYSTEM_METADATA_PACK = bytes.fromhex("060E2B34020501010D01030104010100")


def structure(data, out, digests=False, fill_keys=False, cut_short=False):
    body = None  # (bodySID, stream offset of the next element)
    elements = list(walk(data, cut_short))
    fill_versions = []
    for i, (offset, key, form, length, at) in enumerate(elements):
        # Values are taken only where they are read: a file may hold fill far larger than memory.
        value = data[at:at + length] if form is not None and not (is_fill(key) and length > 1 << 24) else b""
        if form is not None and is_fill(key) and key[7] not in fill_versions:
            fill_versions.append(key[7])
        if form is not None and is_partition_pack(key):
            (major, minor, kag, this, prev, footer, hbc, ibc, isid, boff, bsid), op, count = parse_partition(value)
            out.append("X %d %02X %02X %d.%d kag=%d this=%d previous=%d footer=%d header=%d index=%d "
                       "indexSID=%d bodyOffset=%d bodySID=%d op=%s containers=%d" % (
                           offset, key[13], key[14], major, minor, kag, this, prev, footer, hbc, ibc,
                           isid, boff, bsid, key_text(op), count))
            after = at + length
            j = i + 1
            while j < len(elements) and elements[j][2] is not None and is_fill(elements[j][1]):
                after = elements[j][4] + elements[j][3]
                j += 1
            out.append("F %d %d" % (offset, after))
            body = [bsid, boff, after + hbc + ibc] if bsid else None
            continue
        if form is not None and same_ul(key, RIP_KEY):
            n = (length - 4) // 12
            for k in range(n):
                sid, off = struct.unpack(">IQ", value[12 * k:12 * k + 12])
                out.append("Y %d %d" % (sid, off))
            overall = struct.unpack(">I", value[-4:])[0]
            out.append("Z %d %d %d" % (overall, at + length - offset, 1 if at + length == len(data) else 0))
            continue
        if form is not None and same_ul(key, INDEX_SEGMENT_KEY):
            seg = index_segment(value)
            out.append("T %d rate=%s start=%d duration=%d editUnitByteCount=%d indexSID=%d bodySID=%d "
                       "slices=%d posTables=%d entries=%d" % (
                           offset, seg["rate"], seg["start"], seg["duration"], seg["eubc"],
                           seg["indexSID"], seg["bodySID"], seg["slices"], seg["pos"], len(seg["entries"])))
            for n, (t, k, f, off) in enumerate(seg["entries"]):
                out.append("N %d %d %d %02X %d" % (seg["start"] + n, t, k, f, off))
            continue
        if body is not None and offset >= body[2]:
            line = "G %d %d %s %d" % (body[0], body[1] + offset - body[2], key_text(key), length)
            if digests:
                line += " " + crc(value)
            out.append(line)
            if same_ul(key, SYSTEM_METADATA_PACK) and len(value) >= 57:
                bitmap, rate, _type, _handle, count = struct.unpack(">BBBHH", value[:7])
                out.append("W %d %02X %02X %d %s" % (body[1] + offset - body[2], bitmap, rate, count,
                                                     value[40:57].hex().upper()))
    if fill_keys:
        out.append("K" + "".join(" %d" % v for v in fill_versions))


OP_PREFIX = bytes.fromhex("060E2B3404010101" "0D010201")


def check(data):
    """The findings of "check", as texts."""
    errors = []
    try:
        elements = list(walk(data))
    except KLVError as e:
        return ["%s" % e]
    packs = []  # [offset, key, fields, op, containers, element index]
    for i, (offset, key, form, length, at) in enumerate(elements):
        if form is not None and is_partition_pack(key):
            try:
                fields, op, count = parse_partition(data[at:at + length])
            except (KLVError, struct.error) as e:
                errors.append("partition pack at %d: %s" % (offset, e))
                continue
            packs.append((offset, key, fields, op, data[at + 80:at + length], i))
    if not packs:
        return errors + ["no partition pack"]
    if packs[0][0] != 0 or packs[0][1][13] != 2:
        errors.append("the file does not start with a header partition pack")
    footer = packs[-1][0] if packs[-1][1][13] == 4 else None
    if footer is None:
        errors.append("the last partition is not a footer partition")
    streams = {}  # bodySID -> essence bytes so far
    index_sids = {}
    segments = []
    for n, (offset, key, fields, op, containers, i) in enumerate(packs):
        major, minor, kag, this, prev, foot, hbc, ibc, isid, boff, bsid = fields
        where = "partition %d at %d" % (n, offset)
        if key[14] != 4:
            errors.append("%s: status %02X, not closed and complete" % (where, key[14]))
        if this != offset:
            errors.append("%s: ThisPartition %d" % (where, this))
        expected_prev = packs[n - 1][0] if n > 0 else 0
        if prev != expected_prev:
            errors.append("%s: PreviousPartition %d, expected %d" % (where, prev, expected_prev))
        if footer is not None and foot != footer:
            errors.append("%s: FooterPartition %d, expected %d" % (where, foot, footer))
        if kag == 0:
            errors.append("%s: KAGSize 0" % where)
        if op[:7] != OP_PREFIX[:7] or op[8:12] != OP_PREFIX[8:12]:
            errors.append("%s: operational pattern %s" % (where, key_text(op)))
        if op != packs[0][3] or containers != packs[0][4]:
            errors.append("%s: labels differ from the header partition's" % where)
        # Where this partition's elements end: at the next pack, the random index pack or the end.
        end_index = packs[n + 1][5] if n + 1 < len(packs) else len(elements)
        if n + 1 == len(packs) and end_index > i + 1 and elements[-1][2] is not None and \
                same_ul(elements[-1][1], RIP_KEY):
            end_index -= 1
        j = i + 1
        while j < end_index and elements[j][2] is not None and is_fill(elements[j][1]):
            j += 1
        starts = {elements[k][0]: k for k in range(j, end_index)}
        part_end = elements[end_index][0] if end_index < len(elements) else len(data)
        pos = elements[j][0] if j < end_index else part_end
        if hbc:
            if j >= end_index or not same_ul(elements[j][1], PRIMER_PACK):
                errors.append("%s: HeaderByteCount %d without a primer pack" % (where, hbc))
            if pos + hbc != part_end and pos + hbc not in starts:
                errors.append("%s: HeaderByteCount %d ends inside an element" % (where, hbc))
        pos += hbc
        if pos + ibc != part_end and pos + ibc not in starts:
            errors.append("%s: IndexByteCount %d ends inside an element" % (where, ibc))
        found_index = False
        for k in range(j, end_index):
            o, kk, form, length, at = elements[k]
            if pos <= o < pos + ibc and form is not None and same_ul(kk, INDEX_SEGMENT_KEY):
                found_index = True
                try:
                    seg = index_segment(data[at:at + length])
                except (KLVError, struct.error, KeyError) as e:
                    errors.append("index segment at %d: %s" % (o, e))
                    continue
                if seg["indexSID"] != isid:
                    errors.append("index segment at %d: IndexSID %d in a partition of IndexSID %d" % (
                        o, seg["indexSID"], isid))
                segments.append((o, seg))
        if (ibc != 0) != found_index or (isid != 0) != found_index:
            errors.append("%s: IndexSID %d and IndexByteCount %d for %s index segment" % (
                where, isid, ibc, "an" if found_index else "no"))
        pos += ibc
        essence = [k for k in range(j, end_index) if elements[k][0] >= pos and
                   not (elements[k][2] is not None and is_fill(elements[k][1]))]
        if essence and bsid == 0:
            errors.append("%s: BodySID 0 for a partition holding essence" % where)
        if not essence and bsid != 0 and pos < part_end:
            errors.append("%s: BodySID %d for a partition without essence" % (where, bsid))
        if bsid != 0:
            if boff != streams.get(bsid, 0):
                errors.append("%s: BodyOffset %d, expected %d" % (where, boff, streams.get(bsid, 0)))
            streams[bsid] = streams.get(bsid, 0) + max(0, part_end - pos)
        elif boff != 0:
            errors.append("%s: BodyOffset %d without a BodySID" % (where, boff))
    rips = [e for e in elements if e[2] is not None and same_ul(e[1], RIP_KEY)]
    if rips:  # optional (ST 377-1), but when present it is right
        offset, key, form, length, at = rips[-1]
        value = data[at:at + length]
        if at + length != len(data):
            errors.append("the random index pack does not end the file")
        if length < 4 or (length - 4) % 12:
            errors.append("random index pack of %d bytes" % length)
        else:
            listed = [struct.unpack(">IQ", value[12 * k:12 * k + 12]) for k in range((length - 4) // 12)]
            actual = [(p[2][10], p[0]) for p in packs]
            if listed != actual:
                errors.append("the random index pack lists %s, the partitions are %s" % (listed, actual))
            if struct.unpack(">I", value[-4:])[0] != at + length - offset:
                errors.append("random index pack overall length %d" % struct.unpack(">I", value[-4:])[0])
    for sid in set(seg["indexSID"] for _, seg in segments):
        mine = [(o, seg) for o, seg in segments if seg["indexSID"] == sid]
        total = max(seg["start"] + seg["duration"] for _, seg in mine)
        for o, seg in mine:
            if seg["bodySID"] not in streams:
                errors.append("index segment at %d: BodySID %d has no essence" % (o, seg["bodySID"]))
            length = streams.get(seg["bodySID"], 0)
            if seg["eubc"] and seg["eubc"] * (seg["start"] + seg["duration"]) > length:
                errors.append("index segment at %d: %d edit units of %d bytes beyond %d essence bytes" % (
                    o, seg["start"] + seg["duration"], seg["eubc"], length))
            for n, (t, k, f, off) in enumerate(seg["entries"]):
                x = seg["start"] + n
                if not 0 <= x + t < total:
                    errors.append("index entry %d + TemporalOffset %d outside %d edit units" % (x, t, total))
                if x + k < 0:
                    errors.append("index entry %d + KeyFrameOffset %d before the first" % (x, k))
                if off >= length:
                    errors.append("index entry %d: stream offset %d beyond %d essence bytes" % (x, off, length))
    return errors


HEADER_PARTITION = bytes.fromhex("060E2B34020501010D010201010200")
FILL = bytes.fromhex("060E2B34010101010301021001000000")


def header_metadata(data):
    elements = walk(data)
    for offset, key, form, length, at in elements:
        if key[:7] + key[8:13] == HEADER_PARTITION[:7] + HEADER_PARTITION[8:13] and key[13] == 0x02:
            count = struct.unpack(">Q", data[at + 32:at + 40])[0]
            for start, k, _, _, _ in elements:
                if not same_ul(k, FILL):
                    break
            if start + count > len(data):
                raise KLVError("header byte count %d beyond end" % count)
            return data[start:start + count]
    raise KLVError("no header partition pack")


def main(argv):
    if len(argv) in (2, 3) and argv[0] == "sets" and (len(argv) == 2 or argv[1] == "--extensions"):
        with open(argv[-1], "rb") as f:
            data = f.read()
        out = []
        structural_sets(data, out, len(argv) == 3)
        print("\n".join(out))
        return 0
    if len(argv) >= 2 and argv[0] == "structure" and set(argv[1:-1]) <= {"--digests", "--fill-keys", "--cut-short"}:
        # Mapped, not read: sparse test files reach beyond 4 GiB.
        with open(argv[-1], "rb") as f:
            data = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) if os.fstat(f.fileno()).st_size else b""
        out = []
        try:
            structure(data, out, "--digests" in argv[1:-1], "--fill-keys" in argv[1:-1], "--cut-short" in argv[1:-1])
        except (KLVError, struct.error, KeyError) as e:
            print("\n".join(out))
            print("error: %s" % e, file=sys.stderr)
            return 1
        print("\n".join(out))
        return 0
    if len(argv) == 2 and argv[0] == "check":
        with open(argv[1], "rb") as f:
            data = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) if os.fstat(f.fileno()).st_size else b""
        errors = check(data)
        for e in errors:
            print("error: %s" % e, file=sys.stderr)
        return 1 if errors else 0
    if len(argv) == 3 and argv[0] == "header":
        with open(argv[1], "rb") as f:
            data = f.read()
        with open(argv[2], "wb") as f:
            f.write(header_metadata(data))
        return 0
    if len(argv) >= 2 and argv[0] == "dump":
        resolve = "--resolve" in argv[1:-1]
        values = "--values" in argv[1:-1]
        with open(argv[-1], "rb") as f:
            data = f.read()
        out = []
        try:
            dump(data, resolve, out, values)
        except KLVError as e:
            print("\n".join(out))
            print("error: %s" % e, file=sys.stderr)
            return 1
        print("\n".join(out))
        return 0
    if len(argv) == 2 and argv[0] == "utf16-decode":
        for ch in bytes.fromhex(argv[1]).decode("utf-16-be"):
            print("%X" % ord(ch))
        return 0
    if len(argv) >= 1 and argv[0] == "utf16-encode":
        text = "".join(chr(int(cp, 16)) for cp in argv[1:])
        print(text.encode("utf-16-be").hex().upper())
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
