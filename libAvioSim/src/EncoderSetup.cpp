#include "EncoderSetup.h"

#include <algorithm>

namespace avsim {

EncFormat EncFormat::fromCode(int videoFormat) {
    EncFormat f;
    if (videoFormat == 3) {
        f.rate = 50;
        f.rateNum = 25;
        f.rateDen = 1;
    }
    return f;
}

namespace {

struct PresetRow {
    int number;
    int mode;
    int chroma; // chroma code
    std::uint32_t bitRate;
    int coded; // 0 format size, 1 three quarters of the width, 2 standard definition
    int vbr;
};

const PresetRow kPresets[] = {
    {1, 2, 2, 50000000, 2, 0},  {16, 6, 2, 50000000, 0, 0}, {17, 6, 1, 35000000, 1, 1},
    {18, 6, 1, 17500000, 1, 1}, {32, 6, 1, 25000000, 1, 0}, {33, 6, 1, 35000000, 0, 1},
};

std::uint32_t vbvLimit(int profile) {
    switch (profile) {
    case 0x48:
        return 0x1C0000;
    case 0x46:
        return 0x700000;
    case 0x44:
        return 0x954000;
    case 0x85:
        return 0x900000;
    default:
        return 0x1100000;
    }
}

} // namespace

EncoderSetup::EncoderSetup(const EncFormat& format) : format_(format) {
    applyPreset(33);
}

J4_RESULT EncoderSetup::applyPreset(int number) {
    const PresetRow* row = nullptr;
    for (const auto& r : kPresets)
        if (r.number == number)
            row = &r;
    if (!row)
        return ERR_PRESET;
    preset = number;
    codecType = 1;
    encMode = row->mode;
    codingType = 0;
    bitDepthCode = 0;
    fieldStrFlag = 0;
    chromaCode = row->chroma;
    bitRate = row->bitRate;
    inputWidth = format_.width;
    inputHeight = format_.progressive ? format_.height : (format_.height + 1) / 2;
    switch (row->coded) {
    case 0:
        codedWidth = format_.width;
        codedHeight = format_.height;
        break;
    case 1:
        codedWidth = format_.width * 3 / 4;
        codedHeight = format_.height;
        break;
    default:
        codedWidth = 720;
        codedHeight = format_.rate == 50 ? 608 : 512;
        break;
    }
    frameRateCode = 0;
    nPara = mPara = 0;
    profile = level = 0;
    vbvSize = 0;
    seqFlag = 0;
    sliceNum = 0;
    vbrMode = row->vbr;
    completeSequence();
    return J4_SUCCESS;
}

J4_RESULT EncoderSetup::applyOption(EncOption* o) {
    if (!o)
        return J4_SUCCESS;
    if (o->set_option & ENC_OPT_PRESET) {
        if (applyPreset(o->preset) == J4_SUCCESS)
            return J4_SUCCESS;
        o->set_option &= ~ENC_OPT_PRESET;
    }
    bool changed = false;
    if (o->set_option & ENC_OPT_ENC_MODE) {
        encMode = o->enc_mode;
        changed = true;
    }
    if (o->set_option & ENC_OPT_CODING_TYPE) {
        codingType = o->coding_type;
        changed = true;
    }
    if (o->set_option & ENC_OPT_BIT_DEPTH) {
        if (o->bit_depth == 0 || o->bit_depth == 2) {
            bitDepthCode = o->bit_depth == 0 ? 0 : 3;
            changed = true;
        } else {
            o->set_option &= ~ENC_OPT_BIT_DEPTH;
        }
    }
    if (o->set_option & ENC_OPT_CODEC_TYPE) {
        codecType = o->codec_type;
        changed = true;
    }
    if (o->set_option & ENC_OPT_FIELD_STR) {
        bool ok = format_.progressive ? o->field_str == 0 : (o->field_str == 1 || o->field_str == 2);
        if (ok) {
            fieldStrFlag = format_.progressive ? 0 : 1;
            changed = true;
        } else {
            o->set_option &= ~ENC_OPT_FIELD_STR;
        }
    }
    if (o->set_option & ENC_OPT_SIZE) {
        inputWidth = o->width;
        inputHeight = format_.progressive ? o->height : (o->height + 1) / 2;
        codedWidth = o->width;
        codedHeight = o->height;
        changed = true;
    }
    if (codecType == 1) {
        codingType = 0;
        bitDepthCode = 0;
        encMode = encMode < 2 ? 6 : 0;
        fieldStrFlag = 0;
    } else if (encMode == 2 || encMode == 3) {
        fieldStrFlag = 0;
        dispExt = 0x20;
    }
    if (!changed)
        return J4_SUCCESS;
    preset = 0;
    frameRateCode = 0;
    nPara = mPara = 0;
    profile = level = 0;
    bitRate = 0;
    vbvSize = 0;
    seqFlag = 0;
    sliceNum = 0;
    completeSequence();
    return J4_SUCCESS;
}

J4_RESULT EncoderSetup::applyParam(EncParam* p) {
    if (!p)
        return J4_SUCCESS;
    std::uint32_t& bits = p->set_param;
    auto reject = [&bits](std::uint32_t bit) { bits &= ~bit; };
    if (bits & ENC_PRM_BIT_RATE)
        bitRate = p->bit_rate;
    if (bits & ENC_PRM_VBV_SIZE)
        vbvSize = p->vbv_size;
    if (bits & ENC_PRM_VBR_MODE)
        vbrMode = p->vbr_mode;
    if (bits & ENC_PRM_CHR_FMT) {
        switch (p->chr_fmt) {
        case 0:
            chromaCode = 1;
            break;
        case 1:
            chromaCode = 2;
            break;
        case 2:
        case 16:
            if (codecType == 0)
                chromaCode = p->chr_fmt == 2 ? 3 : 0;
            else
                reject(ENC_PRM_CHR_FMT);
            break;
        default:
            reject(ENC_PRM_CHR_FMT);
            break;
        }
    }
    if (bits & ENC_PRM_FRAME_RATE) {
        int code = -1;
        int v = p->frame_rate;
        if (!format_.progressive) {
            code = v == 1 ? 4 : v == 2 ? 3 : -1;
        } else {
            switch (v) {
            case 3:
                code = 4;
                break;
            case 4:
                code = 3;
                break;
            case 5:
            case 9:
                code = 2;
                break;
            case 6:
            case 10:
                code = 1;
                break;
            case 7:
                code = 7;
                break;
            case 8:
                code = 6;
                break;
            default:
                break;
            }
        }
        if (code < 0)
            reject(ENC_PRM_FRAME_RATE);
        else
            frameRateCode = code;
    }
    auto ranged = [&](std::uint32_t bit, int value, int lo, int hi, int& field) {
        if (!(bits & bit))
            return;
        if (value < lo || value > hi)
            reject(bit);
        else
            field = value;
    };
    ranged(ENC_PRM_M_PARA, p->m_para, 1, 4, mPara);
    ranged(ENC_PRM_N_PARA, p->n_para, 1, 18, nPara);
    ranged(ENC_PRM_I_START, p->i_start, 0, 1, iStart);
    ranged(ENC_PRM_GOP_CLOSED, p->gop_closed, 0, 1, gopClosed);
    ranged(ENC_PRM_PROFILE_ID, p->profile_id, 0, 200, profile);
    ranged(ENC_PRM_LEVEL_ID, p->level_id, 0, 52, level);
    ranged(ENC_PRM_Q_EXT, p->q_ext, 0, 1, qExt);
    if (bits & ENC_PRM_DISP_EXT) {
        if (p->disp_ext & ~0x31u)
            reject(ENC_PRM_DISP_EXT);
        else
            dispExt = p->disp_ext;
    }
    if (!(bits & 0xFFFFu))
        return J4_SUCCESS;
    preset = 0;
    completeSequence();
    return J4_SUCCESS;
}

void EncoderSetup::completeSequence() {
    if (frameRateCode == 0) {
        if (format_.rate == 60) {
            frameRateCode = format_.progressive ? 7 : 4;
            if (!format_.progressive && nPara == 0)
                nPara = 15;
        } else if (format_.rate == 50) {
            frameRateCode = format_.progressive ? 6 : 3;
        } else if (format_.rate == 25) {
            frameRateCode = 3;
        } else if (format_.rate == 24) {
            frameRateCode = 2;
        } else {
            frameRateCode = 4;
            if (nPara == 0)
                nPara = 15;
        }
    }
    if (nPara == 0)
        nPara = 12;
    if (mPara == 0)
        mPara = 3;
    if (encMode >= 2 && encMode <= 5)
        nPara = mPara = 1;
    if (aspectCode == 0)
        aspectCode = format_.width <= 720 ? 2 : 3;

    const bool sd = format_.width <= 720;
    const bool c422 = chromaCode == 2;
    std::uint32_t defaultRate = 0;
    if (codecType == 1) {
        int prof;
        if (sd && !c422) {
            prof = 0x48;
            defaultRate = 8000000;
        } else if (sd) {
            prof = 0x85;
            defaultRate = 15000000;
        } else if (c422) {
            prof = 0x82;
            defaultRate = 50000000;
        } else if (codedWidth == 1440) {
            prof = 0x46;
            defaultRate = 35000000;
        } else {
            prof = 0x44;
            defaultRate = 25000000;
        }
        if (profile == 0)
            profile = prof;
    } else {
        if (profile == 0)
            profile = sd ? (c422 ? 4 : 1) : (c422 ? 4 : 2);
        if (level == 0)
            level = sd ? 30 : (c422 ? 41 : 40);
        defaultRate = sd ? (c422 ? 15000000 : 8000000) : 50000000;
    }
    if (bitRate == 0)
        bitRate = defaultRate;
    if (seqFlag == 0)
        seqFlag = (encMode >= 2 && encMode <= 5) ? 0x85 : (codecType == 1 ? 0xF1 : 0xE1);
    if (sliceNum == 0)
        sliceNum = codecType == 1 ? 1 : (sd ? 1 : 8);
    recomputeVbv();
}

void EncoderSetup::recomputeVbv() {
    if (codecType != 1)
        return;
    const std::uint32_t limit = vbvLimit(profile);
    if (vbrMode) {
        if (vbvSize == 0 || vbvSize > limit)
            vbvSize = limit;
    } else {
        std::uint32_t candidate =
            std::min<std::uint32_t>(limit, static_cast<std::uint32_t>(bitRate * 0.7253333333333334));
        if (vbvSize == 0 || vbvSize > candidate)
            vbvSize = candidate;
    }
}

void EncoderSetup::getOption(EncOption& o) const {
    o.width = static_cast<std::uint16_t>(codedWidth);
    o.height = static_cast<std::uint16_t>(codedHeight);
    o.enc_mode = static_cast<std::uint8_t>(encMode);
    o.codec_type = static_cast<std::uint8_t>(codecType);
    o.coding_type = static_cast<std::uint8_t>(codingType);
    o.bit_depth = bitDepthCode ? 2 : 0;
    o.field_str = format_.progressive ? 0 : (fieldStrFlag ? 2 : 1);
    o.preset = static_cast<std::uint8_t>(preset);
}

void EncoderSetup::getParam(EncParam& p) const {
    p.bit_rate = bitRate;
    p.vbv_size = vbvSize;
    p.vbr_mode = static_cast<std::uint8_t>(vbrMode);
    static const std::uint8_t chromaBack[] = {16, 0, 1, 2};
    p.chr_fmt = chromaBack[chromaCode & 3];
    int fr = 0;
    if (!format_.progressive) {
        fr = frameRateCode == 4 ? 1 : frameRateCode == 3 ? 2 : 0;
    } else {
        switch (frameRateCode) {
        case 1:
            fr = 10;
            break;
        case 2:
            fr = 9;
            break;
        case 3:
            fr = 4;
            break;
        case 4:
            fr = 3;
            break;
        case 6:
            fr = 8;
            break;
        case 7:
            fr = 7;
            break;
        default:
            break;
        }
    }
    p.frame_rate = static_cast<std::uint8_t>(fr);
    p.aspect_ratio = static_cast<std::uint8_t>(aspectCode);
    p.slice_num = static_cast<std::uint8_t>(sliceNum);
    p.deblock_filt = static_cast<std::uint8_t>(deblockFilt);
    p.v_filt = static_cast<std::uint8_t>(vFilt);
    p.stored_b_mode = static_cast<std::uint8_t>(storedBMode);
    p.m_para = static_cast<std::uint8_t>(mPara);
    p.n_para = static_cast<std::uint8_t>(nPara);
    p.i_start = static_cast<std::uint8_t>(iStart);
    p.gop_closed = static_cast<std::uint8_t>(gopClosed);
    p.profile_id = static_cast<std::uint8_t>(profile);
    p.level_id = static_cast<std::uint8_t>(level);
    p.q_ext = static_cast<std::uint8_t>(qExt);
    p.disp_ext = static_cast<std::uint8_t>(dispExt);
}

} // namespace avsim
