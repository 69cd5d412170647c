// Command records that callers fill and the packet builder sends: the first 16 bytes of each are the
// command head, which the builder writes; the rest is the body.
#pragma once

#include <j4avio_seam/DriverIoctl.h>

#include <cstdint>

struct BoardCmdConfig {
    j4avio::CMDHEAD head;
    std::uint32_t body[12]; // record words 4-15
};

// One start/size pair per board memory area; an array of 16 is the memory-map command, whose head
// takes the space of areas 0 and 1.
struct BoardCmdSetMemMap {
    std::uint32_t start;
    std::uint32_t size;
};

struct BoardCmdSetMeta {
    j4avio::CMDHEAD head;
    std::uint32_t body[7];
};

struct BoardCmdAudioTx {
    j4avio::CMDHEAD head;
    std::uint32_t body[18];
};

struct EncCmdSetGopStrcture {
    j4avio::CMDHEAD head;
    std::uint32_t body[18];
};

struct EncCmdSetSeq {
    j4avio::CMDHEAD head;
    std::uint32_t body[23];
};

struct EncCmdInit {
    j4avio::CMDHEAD head;
    std::uint32_t body[13];
};

struct DecCmdInit {
    j4avio::CMDHEAD head;
    std::uint32_t body[6];
};

// Sent with its own length and command word.
struct DecCmdInfo {
    j4avio::CMDHEAD head;
    std::uint32_t body[60];
};

static_assert(sizeof(BoardCmdConfig) == 64 && sizeof(BoardCmdSetMemMap) * 16 == 128 &&
                  sizeof(BoardCmdSetMeta) == 44 && sizeof(BoardCmdAudioTx) == 88 &&
                  sizeof(EncCmdSetGopStrcture) == 88 && sizeof(EncCmdSetSeq) == 108 &&
                  sizeof(EncCmdInit) == 68 && sizeof(DecCmdInit) == 40,
              "command records");
