// The kit's label dictionary, the masked key, the partition key test and the product identifier
// makers; property labels cross-checked against the primer of a file ffmpeg wrote.
#include <wtqx/KitLabels.h>
#include <wtqx/ProductIdentifiers.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

namespace {

KLVKey with(KLVKey key, std::size_t i, unsigned char value) {
    key[i] = value;
    return key;
}

KLVKey const Partitions[] = {CLOSED_INCOMPLETE_BODY_PARTITION,   CLOSED_COMPLETE_BODY_PARTITION,
                             CLOSED_INCOMPLETE_HEADER_PARTITION, CLOSED_COMPLETE_HEADER_PARTITION,
                             INCOMPLETE_FOOTER_PARTITION,        COMPLETE_FOOTER_PARTITION,
                             OPEN_INCOMPLETE_BODY_PARTITION,     OPEN_COMPLETE_BODY_PARTITION,
                             OPEN_INCOMPLETE_HEADER_PARTITION,   OPEN_COMPLETE_HEADER_PARTITION};

TEST(KitLabels, CreateKLVKeyGivesTheHeaderPartitionKey) {
    EXPECT_EQ(createKLVKey(0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, 0x01, 0x02,
                           0x04, 0x00),
              CLOSED_COMPLETE_HEADER_PARTITION);
    EXPECT_EQ(CLOSED_COMPLETE_HEADER_PARTITION.toString(), "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.04.00");
}

TEST(KitLabels, PartitionKeyTest) {
    struct Case {
        char const* name;
        KLVKey key;
        bool valid;
    };
    std::vector<Case> cases;
    for (KLVKey const& k : Partitions)
        cases.push_back({k.toString().c_str(), k, true});
    for (int v : {0x01, 0x02, 0x7F, 0xFF})
        cases.push_back(
            {"version", with(CLOSED_COMPLETE_BODY_PARTITION, 7, static_cast<unsigned char>(v)), true});
    cases.push_back({"version 0", with(CLOSED_COMPLETE_HEADER_PARTITION, 7, 0), false});
    cases.push_back({"RANDOM_INDEX", RANDOM_INDEX, false});
    cases.push_back({"PRIMER", PRIMER, false});
    cases.push_back({"byte 15", with(CLOSED_COMPLETE_HEADER_PARTITION, 15, 1), false});
    cases.push_back({"status 0", with(CLOSED_COMPLETE_HEADER_PARTITION, 14, 0), false});
    cases.push_back({"status 5", with(CLOSED_COMPLETE_HEADER_PARTITION, 14, 5), false});
    cases.push_back({"kind 1", with(CLOSED_COMPLETE_HEADER_PARTITION, 13, 1), false});
    cases.push_back({"kind 5", with(CLOSED_COMPLETE_HEADER_PARTITION, 13, 5), false});
    cases.push_back({"byte 12", with(CLOSED_COMPLETE_HEADER_PARTITION, 12, 2), false});
    cases.push_back({"set key", PREFACE, false});
    for (Case const& c : cases)
        EXPECT_EQ(isValidPartitionKey(c.key), c.valid) << c.name << " " << c.key.toString();
}

TEST(KitLabels, MaskedKeysMatchZeroBytesAndVersionFreely) {
    KLVKey label = kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0C, 0x0E, 0x7A, 0x01, 0x02, 0x03,
                            0x04, 0x05, 0x06);
    EXPECT_TRUE(MANUFACTURER_DEFINED_TRANSFER_CHARACTERISTICS.matches(label));
    EXPECT_TRUE(MANUFACTURER_DEFINED_TRANSFER_CHARACTERISTICS.matches(createVELMOProductUL(1, 2)));
    EXPECT_FALSE(MANUFACTURER_DEFINED_TRANSFER_CHARACTERISTICS.matches(with(label, 8, 0x0D)));
    EXPECT_FALSE(MANUFACTURER_DEFINED_TRANSFER_CHARACTERISTICS.matches(with(label, 6, 0x02)));
    for (KLVKey const& k :
         {BT470_TRANSFER_CHARACTERISTICS, BT709_TRANSFER_CHARACTERISTICS, SMPTE240M_TRANSFER_CHARACTERISTICS,
          LINEAR_TRANSFER_CHARACTERISTICS, DCDM_TRANSFER_CHARACTERISTICS, PAL_GAMMA, NTSC_GAMMA})
        EXPECT_FALSE(MANUFACTURER_DEFINED_TRANSFER_CHARACTERISTICS.matches(k)) << k.toString();
    auto const mask = KLVKeyMask(PREFACE).mask();
    EXPECT_EQ(mask[7], 0x00);
    EXPECT_EQ(mask[14], 0xFF);
    EXPECT_EQ(mask[15], 0x00);
}

TEST(KitLabels, CopiesEqualTheirSources) {
    EXPECT_EQ(PAL_GAMMA, BT470_TRANSFER_CHARACTERISTICS);
    EXPECT_EQ(NTSC_GAMMA, BT709_TRANSFER_CHARACTERISTICS);
    EXPECT_EQ(INDEX_TABLE_SEGMENT__INSTANCE_UID, INTERCHANGE_OBJECT__INSTANCE_UID);
    EXPECT_EQ(INDEX_TABLE_SEGMENT__INDEX_SID, ESSENCE_CONTAINER_DATA__INDEX_SID);
    EXPECT_EQ(INDEX_TABLE_SEGMENT__BODY_SID, ESSENCE_CONTAINER_DATA__BODY_SID);
    EXPECT_EQ(PREFACE__OPERATIONAL_PATTERN.toString(), "06.0E.2B.34.01.01.01.05.01.02.02.03.00.00.00.00");
    EXPECT_EQ(INTERCHANGE_OBJECT__INSTANCE_UID.toString(), "06.0E.2B.34.01.01.01.01.01.01.15.02.00.00.00.00");
}

std::string run(std::string const& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    pclose(p);
    return out;
}

KLVKey parse(std::string const& dotted) {
    KLVKey k;
    for (std::size_t i = 0; i < 16; ++i)
        k[i] = static_cast<unsigned char>(std::stoi(dotted.substr(i * 3, 2), nullptr, 16));
    return k;
}

// Every set property is an element label of the metadata dictionary with a registered version, and
// no two properties share one (a label typed twice would make one property read as the other).
TEST(KitLabels, SetPropertiesAreDistinctDictionaryElements) {
    KLVKey const properties[] = {INTERCHANGE_OBJECT__GENERATION_UID,
                                 COMPONENT__DATA_DEFINITION,
                                 COMPONENT__DURATION,
                                 COMPONENT__KLV_DATA,
                                 EVENT__POSITION,
                                 EVENT__COMMENT,
                                 GPI_TRIGGER__ACTIVE_STATE,
                                 COMMENT_MARKER__ANNOTATION,
                                 SEQUENCE__COMPONENTS,
                                 SOURCE_REFERENCE__SOURCE_PACKAGE_ID,
                                 SOURCE_REFERENCE__SOURCE_TRACK_ID,
                                 SOURCE_CLIP__START_POSITION,
                                 SOURCE_CLIP__FADE_IN_LENGTH,
                                 SOURCE_CLIP__FADE_IN_TYPE,
                                 SOURCE_CLIP__FADE_OUT_LENGTH,
                                 SOURCE_CLIP__FADE_OUT_TYPE,
                                 HTML_CLIP__BEGIN_ANCHOR,
                                 HTML_CLIP__END_ANCHOR,
                                 TIMECODE12M_SEGMENT__START_TIMECODE,
                                 TIMECODE12M_SEGMENT__FPS,
                                 TIMECODE12M_SEGMENT__DROP,
                                 TIMECODE_STREAM__SAMPLE_RATE,
                                 TIMECODE_STREAM__SOURCE,
                                 TIMECODE_STREAM__SOURCE_TYPE,
                                 TIMECODE_STREAM12M__INCLUDE_SYNC,
                                 CONTENT_STORAGE__PACKAGES,
                                 CONTENT_STORAGE__ESSENCE_CONTAINER_DATA,
                                 DEFINITION_OBJECT__IDENTIFICATION,
                                 DEFINITION_OBJECT__NAME,
                                 DEFINITION_OBJECT__DESCRIPTION,
                                 PLUGIN_DEFINITION__CATEGORY_CLASS,
                                 PLUGIN_DEFINITION__VERSION_NUMBER,
                                 PLUGIN_DEFINITION__VERSION_STRING,
                                 PLUGIN_DEFINITION__PLUGIN_MANUFACTURER,
                                 PLUGIN_DEFINITION__PLUGIN_MANUFACTURER_INFO,
                                 PLUGIN_DEFINITION__PLUGIN_MANUFACTURER_ID,
                                 PLUGIN_DEFINITION__PLATFORM,
                                 PLUGIN_DEFINITION__MIN_PLATFORM_VERSION,
                                 PLUGIN_DEFINITION__MAX_PLATFORM_VERSION,
                                 PLUGIN_DEFINITION__ENGINE,
                                 PLUGIN_DEFINITION__MIN_ENGINE_VERSION,
                                 PLUGIN_DEFINITION__MAX_ENGINE_VERSION,
                                 PLUGIN_DEFINITION__PLUGIN_API,
                                 PLUGIN_DEFINITION__MIN_PLUGIN_API,
                                 PLUGIN_DEFINITION__MAX_PLUGIN_API,
                                 PLUGIN_DEFINITION__IS_SOFTWARE_ONLY_SUPPORTED,
                                 PLUGIN_DEFINITION__IS_ACCELERATED,
                                 PLUGIN_DEFINITION__LOCATORS,
                                 PLUGIN_DEFINITION__IS_AUTHENTICATION_SUPPORTED,
                                 PLUGIN_DEFINITION__DEFINITION,
                                 CONTAINER_DEFINITION__IS_ESSENCE_IDENTIFIED,
                                 DICTIONARY__OPERATION_DEFINITIONS,
                                 DICTIONARY__PARAMETER_DEFINITIONS,
                                 DICTIONARY__DATA_DEFINITIONS,
                                 DICTIONARY__PLUGIN_DEFINITIONS,
                                 DICTIONARY__CODEC_DEFINITIONS,
                                 DICTIONARY__CONTAINER_DEFINITIONS,
                                 DICTIONARY__INTERPOLATION_DEFINITIONS,
                                 ESSENCE_CONTAINER_DATA__LINKED_PACKAGE_UID,
                                 ESSENCE_DESCRIPTOR__LOCATORS,
                                 ESSENCE_DESCRIPTOR__SUB_DESCRIPTORS,
                                 FILE_DESCRIPTOR__SAMPLE_RATE,
                                 FILE_DESCRIPTOR__LENGTH,
                                 FILE_DESCRIPTOR__ESSENCE_CONTAINER,
                                 FILE_DESCRIPTOR__ESSENCE_CODEC,
                                 FILE_DESCRIPTOR__ESSENCE_TRACK_ID,
                                 AIFC_DESCRIPTOR__AIFC_SUMMARY,
                                 DIGITAL_IMAGE_DESCRIPTOR__PICTURE_ESSENCE_COMPRESSION,
                                 DIGITAL_IMAGE_DESCRIPTOR__STORED_HEIGHT,
                                 DIGITAL_IMAGE_DESCRIPTOR__STORED_WIDTH,
                                 DIGITAL_IMAGE_DESCRIPTOR__SAMPLED_HEIGHT,
                                 DIGITAL_IMAGE_DESCRIPTOR__SAMPLED_WIDTH,
                                 DIGITAL_IMAGE_DESCRIPTOR__SAMPLED_X_OFFSET,
                                 DIGITAL_IMAGE_DESCRIPTOR__SAMPLED_Y_OFFSET,
                                 DIGITAL_IMAGE_DESCRIPTOR__DISPLAY_HEIGHT,
                                 DIGITAL_IMAGE_DESCRIPTOR__DISPLAY_WIDTH,
                                 DIGITAL_IMAGE_DESCRIPTOR__DISPLAY_X_OFFSET,
                                 DIGITAL_IMAGE_DESCRIPTOR__DISPLAY_Y_OFFSET,
                                 DIGITAL_IMAGE_DESCRIPTOR__FRAME_LAYOUT,
                                 DIGITAL_IMAGE_DESCRIPTOR__VIDEO_LINE_MAP,
                                 DIGITAL_IMAGE_DESCRIPTOR__IMAGE_ASPECT_RATIO,
                                 DIGITAL_IMAGE_DESCRIPTOR__ALPHA_TRANSPARENCY,
                                 DIGITAL_IMAGE_DESCRIPTOR__CAPTURE_GAMMA,
                                 DIGITAL_IMAGE_DESCRIPTOR__IMAGE_ALIGNMENT_FACTOR,
                                 DIGITAL_IMAGE_DESCRIPTOR__FIELD_DOMINANCE,
                                 DIGITAL_IMAGE_DESCRIPTOR__FIELD_START_OFFSET,
                                 DIGITAL_IMAGE_DESCRIPTOR__FIELD_END_OFFSET,
                                 DIGITAL_IMAGE_DESCRIPTOR__SIGNAL_STANDARD,
                                 DIGITAL_IMAGE_DESCRIPTOR__STORED_F2_OFFSET,
                                 DIGITAL_IMAGE_DESCRIPTOR__DISPLAY_F2_OFFSET,
                                 DIGITAL_IMAGE_DESCRIPTOR__ACTIVE_FORMAT_DESCRIPTOR,
                                 DIGITAL_IMAGE_DESCRIPTOR__COLOUR_PRIMARIES,
                                 DIGITAL_IMAGE_DESCRIPTOR__CODING_EQUATIONS,
                                 CDCI_DESCRIPTOR__COMPONENT_DEPTH,
                                 CDCI_DESCRIPTOR__HORIZONTAL_SUBSAMPLING,
                                 CDCI_DESCRIPTOR__COLOUR_SITING,
                                 CDCI_DESCRIPTOR__BLACK_REFERENCE_LEVEL,
                                 CDCI_DESCRIPTOR__WHITE_REFERENCE_LEVEL,
                                 CDCI_DESCRIPTOR__COLOUR_RANGE,
                                 CDCI_DESCRIPTOR__PADDING_BITS,
                                 CDCI_DESCRIPTOR__VERTICAL_SUBSAMPLING,
                                 CDCI_DESCRIPTOR__ALPHA_SAMPLE_DEPTH,
                                 CDCI_DESCRIPTOR__IS_REVERSED_BYTE_ORDER,
                                 RGBA_DESCRIPTOR__PIXEL_LAYOUT,
                                 RGBA_DESCRIPTOR__PALETTE,
                                 RGBA_DESCRIPTOR__PALETTE_LAYOUT,
                                 RGBA_DESCRIPTOR__SCANNING_DIRECTION,
                                 RGBA_DESCRIPTOR__COMPONENT_MAX_REFERENCE_LEVEL,
                                 RGBA_DESCRIPTOR__COMPONENT_MIN_REFERENCE_LEVEL,
                                 RGBA_DESCRIPTOR__ALPHA_MAX_REFERENCE_LEVEL,
                                 RGBA_DESCRIPTOR__ALPHA_MIN_REFERENCE_LEVEL,
                                 DATE_TIME_DESCRIPTOR__DATE_TIME_RATE,
                                 DATE_TIME_DESCRIPTOR__DATE_TIME_DROP_FRAME,
                                 DATE_TIME_DESCRIPTOR__DATE_TIME_EMBEDDED,
                                 DATE_TIME_DESCRIPTOR__DATE_TIME_KIND,
                                 TIFF_DESCRIPTOR__IS_UNIFORM,
                                 TIFF_DESCRIPTOR__IS_CONTIGUOUS,
                                 TIFF_DESCRIPTOR__LEADING_LINES,
                                 TIFF_DESCRIPTOR__TRAILING_LINES,
                                 TIFF_DESCRIPTOR__JPEG_TABLE_ID,
                                 TIFF_DESCRIPTOR__TIFF_SUMMARY,
                                 WAVE_DESCRIPTOR__WAVE_SUMMARY,
                                 FILM_DESCRIPTOR__FILM_FORMAT,
                                 FILM_DESCRIPTOR__FILM_FRAME_RATE,
                                 FILM_DESCRIPTOR__PERFORATIONS_PER_FRAME,
                                 FILM_DESCRIPTOR__FILM_ASPECT_RATIO,
                                 FILM_DESCRIPTOR__FILM_MANUFACTURER,
                                 FILM_DESCRIPTOR__FILM_STOCK,
                                 FILM_DESCRIPTOR__FILM_GAUGE_FORMAT,
                                 FILM_DESCRIPTOR__FILM_BATCH_NUMBER,
                                 TAPE_DESCRIPTOR__TAPE_SHELL_KIND,
                                 TAPE_DESCRIPTOR__ANALOGUE_VIDEO_SYSTEM,
                                 TAPE_DESCRIPTOR__TAPE_FORMAT,
                                 TAPE_DESCRIPTOR__TAPE_LENGTH,
                                 TAPE_DESCRIPTOR__TAPE_MANUFACTURER,
                                 TAPE_DESCRIPTOR__TAPE_FORMULATION,
                                 TAPE_DESCRIPTOR__TAPE_BATCH_NUMBER,
                                 TAPE_DESCRIPTOR__TAPE_STOCK,
                                 PREFACE__BYTE_ORDER,
                                 PREFACE__LAST_MODIFIED_DATE,
                                 PREFACE__CONTENT,
                                 PREFACE__DICTIONARY,
                                 PREFACE__VERSION,
                                 PREFACE__IDENTIFICATIONS,
                                 PREFACE__OBJECT_MODEL_VERSION,
                                 PREFACE__PRIMARY_PACKAGE,
                                 PREFACE__OPERATIONAL_PATTERN,
                                 PREFACE__ESSENCE_CONTAINERS,
                                 PREFACE__DM_SCHEMES,
                                 IDENTIFICATION__COMPANY_NAME,
                                 IDENTIFICATION__PRODUCT_NAME,
                                 IDENTIFICATION__PRODUCT_VERSION,
                                 IDENTIFICATION__VERSION_STRING,
                                 IDENTIFICATION__PRODUCT_UID,
                                 IDENTIFICATION__DATE,
                                 IDENTIFICATION__TOOLKIT_VERSION,
                                 IDENTIFICATION__PLATFORM,
                                 IDENTIFICATION__THIS_GENERATION_UID,
                                 INTERCHANGE_OBJECT__INSTANCE_UID,
                                 SOUND_DESCRIPTOR__QUANTIZATION_BITS,
                                 SOUND_DESCRIPTOR__IS_LOCKED,
                                 SOUND_DESCRIPTOR__AUDIO_SAMPLING_RATE,
                                 SOUND_DESCRIPTOR__AUDIO_REFERENCE_LEVEL,
                                 SOUND_DESCRIPTOR__ELECTRO_SPATIAL_FORMULATION,
                                 SOUND_DESCRIPTOR__SOUND_ESSENCE_COMPRESSION,
                                 SOUND_DESCRIPTOR__CHANNEL_COUNT,
                                 SOUND_DESCRIPTOR__DIAL_NORM,
                                 DATA_DESCRIPTOR__DATA_ESSENCE_CODING,
                                 MULTIPLE_DESCRIPTOR__SUB_DESCRIPTORS,
                                 ESSENCE_CONTAINER_DATA__INDEX_SID,
                                 ESSENCE_CONTAINER_DATA__BODY_SID,
                                 NETWORK_LOCATOR__URL_STRING,
                                 TEXT_LOCATOR__NAME,
                                 PACKAGE__PACKAGE_UID,
                                 PACKAGE__NAME,
                                 PACKAGE__TRACKS,
                                 PACKAGE__PACKAGE_MODIFIED_DATE,
                                 PACKAGE__PACKAGE_CREATION_DATE,
                                 PACKAGE__USER_COMMENTS,
                                 PACKAGE__KLV_DATA,
                                 COMPOSITION_PACKAGE__DEFAULT_FADE_LENGTH,
                                 COMPOSITION_PACKAGE__DEFAULT_FADE_TYPE,
                                 COMPOSITION_PACKAGE__DEFAULT_FADE_EDIT_UNIT,
                                 SOURCE_PACKAGE__DESCRIPTOR,
                                 TRACK__TRACK_ID,
                                 TRACK__TRACK_NAME,
                                 TRACK__SEGMENT,
                                 TRACK__TRACK_NUMBER,
                                 EVENT_TRACK__EDIT_RATE,
                                 EVENT_TRACK__ORIGIN,
                                 TIMELINE_TRACK__EDIT_RATE,
                                 TIMELINE_TRACK__ORIGIN,
                                 TAGGED_VALUE__NAME,
                                 TAGGED_VALUE__VALUE,
                                 KLV_DATA__VALUE,
                                 DM_SEGMENT__DM_FRAMEWORK,
                                 DM_SEGMENT__TARGET_TRACK_IDS,
                                 DM_SOURCE_CLIP__TARGET_TRACK_IDS};
    std::map<KLVKey, std::size_t> seen;
    for (std::size_t i = 0; i < sizeof properties / sizeof properties[0]; ++i) {
        KLVKey const& k = properties[i];
        EXPECT_TRUE(k[0] == 0x06 && k[1] == 0x0E && k[2] == 0x2B && k[3] == 0x34 && k[4] == 0x01 &&
                    k[5] == 0x01 && k[6] == 0x01)
            << i << ": " << k;
        EXPECT_TRUE(k[7] >= 0x01 && k[7] <= 0x0A) << i << ": " << k;
        auto const [at, fresh] = seen.emplace(k, i);
        EXPECT_TRUE(fresh) << "properties " << at->second << " and " << i << " share " << k;
    }
    // Spot values from the object model's dictionary, one per group the header metadata rarely uses.
    EXPECT_EQ(TAPE_DESCRIPTOR__TAPE_FORMULATION.toString(),
              "06.0E.2B.34.01.01.01.02.04.10.01.01.02.01.00.00");
    EXPECT_EQ(FILM_DESCRIPTOR__PERFORATIONS_PER_FRAME.toString(),
              "06.0E.2B.34.01.01.01.02.04.10.01.03.01.03.00.00");
    EXPECT_EQ(PLUGIN_DEFINITION__MAX_PLUGIN_API.toString(),
              "06.0E.2B.34.01.01.01.02.05.20.09.0A.00.00.00.00");
    EXPECT_EQ(DATE_TIME_DESCRIPTOR__DATE_TIME_KIND.toString(),
              "06.0E.2B.34.01.01.01.05.04.04.01.02.04.00.00.00");
    EXPECT_EQ(PREFACE__BYTE_ORDER.toString(), "06.0E.2B.34.01.01.01.01.03.01.02.01.02.00.00.00");
}

// ffmpeg's primer names the labels of the properties it writes, by their static local tags; the
// partition packs, the primer and the sets are read from the file's top-level keys.
TEST(KitLabels, AgreeWithTheFileFfmpegWrote) {
    std::istringstream lines(
        run(std::string(WTQXUTIL_PYTHON) + " " + WTQXUTIL_ST377 + " dump '" + WTQXUTIL_MXF_FIXTURE + "'"));
    std::map<unsigned, KLVKey> primer;
    std::vector<KLVKey> topLevel;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string kind, a, b;
        f >> kind >> a >> b;
        if (kind == "P")
            primer.emplace(std::stoul(a, nullptr, 16), parse(b));
        else if (kind == "E")
            topLevel.push_back(parse(b));
    }
    ASSERT_GT(primer.size(), 30u);
    struct Tagged {
        unsigned tag;
        KLVKey key;
    };
    std::size_t compared = 0;
    for (Tagged const& t : {Tagged{0x3C0A, INTERCHANGE_OBJECT__INSTANCE_UID},
                            Tagged{0x3B02, PREFACE__LAST_MODIFIED_DATE},
                            Tagged{0x3B05, PREFACE__VERSION},
                            Tagged{0x3B09, PREFACE__OPERATIONAL_PATTERN},
                            Tagged{0x3B0A, PREFACE__ESSENCE_CONTAINERS},
                            Tagged{0x3C01, IDENTIFICATION__COMPANY_NAME},
                            Tagged{0x3C02, IDENTIFICATION__PRODUCT_NAME},
                            Tagged{0x3C09, IDENTIFICATION__THIS_GENERATION_UID},
                            Tagged{0x1901, CONTENT_STORAGE__PACKAGES},
                            Tagged{0x4401, PACKAGE__PACKAGE_UID},
                            Tagged{0x4403, PACKAGE__TRACKS},
                            Tagged{0x4801, TRACK__TRACK_ID},
                            Tagged{0x4804, TRACK__TRACK_NUMBER},
                            Tagged{0x4B01, TIMELINE_TRACK__EDIT_RATE},
                            Tagged{0x4B02, TIMELINE_TRACK__ORIGIN},
                            Tagged{0x4803, TRACK__SEGMENT},
                            Tagged{0x0201, COMPONENT__DATA_DEFINITION},
                            Tagged{0x0202, COMPONENT__DURATION},
                            Tagged{0x1001, SEQUENCE__COMPONENTS},
                            Tagged{0x1101, SOURCE_REFERENCE__SOURCE_PACKAGE_ID},
                            Tagged{0x1102, SOURCE_REFERENCE__SOURCE_TRACK_ID},
                            Tagged{0x1201, SOURCE_CLIP__START_POSITION},
                            Tagged{0x1501, TIMECODE12M_SEGMENT__START_TIMECODE},
                            Tagged{0x1502, TIMECODE12M_SEGMENT__FPS},
                            Tagged{0x1503, TIMECODE12M_SEGMENT__DROP},
                            Tagged{0x4701, SOURCE_PACKAGE__DESCRIPTOR},
                            Tagged{0x3001, FILE_DESCRIPTOR__SAMPLE_RATE},
                            Tagged{0x3004, FILE_DESCRIPTOR__ESSENCE_CONTAINER},
                            Tagged{0x3006, FILE_DESCRIPTOR__ESSENCE_TRACK_ID},
                            Tagged{0x3203, DIGITAL_IMAGE_DESCRIPTOR__STORED_WIDTH},
                            Tagged{0x320E, DIGITAL_IMAGE_DESCRIPTOR__IMAGE_ASPECT_RATIO},
                            Tagged{0x3301, CDCI_DESCRIPTOR__COMPONENT_DEPTH},
                            Tagged{0x3D03, SOUND_DESCRIPTOR__AUDIO_SAMPLING_RATE},
                            Tagged{0x3D07, SOUND_DESCRIPTOR__CHANNEL_COUNT},
                            Tagged{0x3D01, SOUND_DESCRIPTOR__QUANTIZATION_BITS},
                            Tagged{0x2701, ESSENCE_CONTAINER_DATA__LINKED_PACKAGE_UID},
                            Tagged{0x3F06, ESSENCE_CONTAINER_DATA__INDEX_SID},
                            Tagged{0x3F07, ESSENCE_CONTAINER_DATA__BODY_SID},
                            Tagged{0x3F01, MULTIPLE_DESCRIPTOR__SUB_DESCRIPTORS}}) {
        auto const it = primer.find(t.tag);
        if (it == primer.end())
            continue;
        EXPECT_EQ(it->second, t.key) << std::hex << t.tag << ": " << it->second << " vs " << t.key;
        ++compared;
    }
    EXPECT_GT(compared, 30u);

    std::size_t partitions = 0;
    for (KLVKey const& k : topLevel) {
        if (isValidPartitionKey(k))
            ++partitions;
        if (k == PREFACE || k == PRIMER || k == RANDOM_INDEX || k == SEQUENCE || k == SOURCE_CLIP ||
            k == TIMECODE12M_SEGMENT || k == MATERIAL_PACKAGE || k == SOURCE_PACKAGE ||
            k == CONTENT_STORAGE || k == IDENTIFICATION || k == ESSENCE_CONTAINER_DATA ||
            k == MULTIPLE_DESCRIPTOR || k == TIMELINE_TRACK || k == INDEX_TABLE_SEGMENT)
            continue;
        EXPECT_FALSE(k[4] == 0x02 && k[5] == 0x53 && k[8] == 0x0D && k[9] == 0x01 && k[10] == 0x01 &&
                     k[14] < 0x46)
            << "a structural set key the dictionary does not name: " << k;
    }
    EXPECT_EQ(partitions, 3u) << "header, body and footer";
}

TEST(ProductIdentifiers, MakersPlaceFamilyModelNodeAndOrganisation) {
    auto const velmo = createVELMOProductUID(0x12, 0x34).bytes();
    EXPECT_EQ(velmo[0], 0xCE);
    EXPECT_EQ(velmo[2], 0x12);
    EXPECT_EQ(velmo[3], 0x34);
    EXPECT_EQ(velmo[9], 0x39);
    EXPECT_TRUE(std::equal(velmo.begin() + 10, velmo.end(), WTQX_NODE_IDENTIFIER.begin()));
    auto const tarvesk = createTARVESKProductUID(0xAB, 0xCD).bytes();
    EXPECT_EQ(tarvesk[0], 0xC3);
    EXPECT_EQ(tarvesk[1], 0x37);
    EXPECT_EQ(tarvesk[2], 0xAB);
    EXPECT_EQ(tarvesk[3], 0xCD);
    EXPECT_EQ(tarvesk[8], 0xA1);
    EXPECT_TRUE(std::equal(tarvesk.begin() + 10, tarvesk.end(), WTQX_NODE_IDENTIFIER.begin()));
    KLVKey const ul = createVELMOProductUL(7, 9);
    EXPECT_EQ(ul[8], WTQX_ORGANISATION_CODE[0]);
    EXPECT_EQ(ul[9], WTQX_ORGANISATION_CODE[1]);
    EXPECT_EQ(ul.toString().substr(30), "01.20.02.07.09.00");
}

} // namespace
