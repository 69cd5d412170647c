// The core set classes: defaults of new objects, the accessor family and the ownership rules of
// their reference properties.
#include <fixtures/mxf/KitTestSupport.h>
#include <wtqx/MetadataSets.h>

#include <functional>

using kittest::hex;

namespace {

// T has to be named at each call because nothing in the argument list lets the compiler deduce it.
// Whatever T::create() returns must convert to boost::shared_ptr<T>, so the caller holds a counted
// reference from the start.
template <class T> boost::shared_ptr<T> make() {
    return T::create();
}

// Turns a failed kit assertion into a string that a test can compare. An empty result means f
// returned normally, so comparing with an expected message catches both a missing failure and a
// wrong one. Other exception types are not caught here and end the test as a failure. Whatever f
// changed before throwing stays changed, which lets callers inspect the objects afterwards.
std::string failureOf(std::function<void()> const& f) {
    try {
        f();
    } catch (util::assertion_failure const& e) {
        return e.what();
    }
    return "";
}

// Prefix shared by the expected failure texts. Being a std::string, it makes A + "valid index" a
// string concatenation; two bare literals could not be added.
std::string const A = "assertion failure: ";

// The remainder of 1700000000 after 19675 whole days of 86400 seconds is 80000 seconds, which is
// 22 h 13 min 20 s. The value has to stay in step with FixedClock::then, which spells out the same
// instant.
std::time_t fixedTime() {
    return 1700000000; // 2023-11-14 22:13:20 UTC
}

// Pins the kit's time source so that date defaults can be compared for equality instead of within
// a tolerance. Objects must be created inside the test body, after SetUp has run, to get the
// pinned time.
class FixedClock : public ::testing::Test {
protected:
    void SetUp() override { setKitTimeSource(&fixedTime); }
    // GoogleTest calls this even after a failed assertion in the body, so fixedTime is not left
    // installed for later tests in the same process.
    void TearDown() override { setKitTimeSource(nullptr); }
    // Calendar form of the value returned by fixedTime(), with the last field zero because the
    // source has only whole seconds. Changing one without the other breaks the date checks in this
    // fixture.
    MXFTimestamp const then{2023, 11, 14, 22, 13, 20, 0};
};

// Gives the first 16 bytes as text, 32 hex digits, so that the constant part of a generated UMID
// can be checked apart from the part that varies. The UMID needs at least 16 bytes, and getBytes()
// has to return a reference to one container, since the two iterators come from separate calls.
std::string umidHead(UMID const& u) {
    return hex(std::vector<unsigned char>(u.getBytes().begin(), u.getBytes().begin() + 16));
}

} // namespace

using SetDefaults = FixedClock;

// SetDefaults is an alias of FixedClock, so this test runs under the pinned clock and reports
// under the alias name.
TEST_F(SetDefaults, PrefaceAndDescriptors) {
    auto const preface = make<Preface>();
    EXPECT_EQ(preface->getVersion(), 258);
    // Equality is exact only because the preface was created while fixedTime was installed.
    EXPECT_EQ(preface->getLastModifiedDate(), then);
    // An unset single reference that is not optional reads as a null pointer. Optional ones behave
    // differently: their getters fail, as the Presence cases show.
    EXPECT_FALSE(preface->getContentStorage());
    EXPECT_EQ(preface->getIdentificationCount(), 0u);
    EXPECT_EQ(preface->getOperationalPattern(), KLVKey());
    EXPECT_TRUE(preface->getEssenceContainers().empty());

    auto const picture = make<CDCIPictureDescriptor>();
    EXPECT_EQ(picture->getFrameLayout(), 255);
    // The default here has a zero denominator, so code that divides by it must check first. The
    // sound descriptor's sampling rate below starts as 0/1 instead, and the two defaults are not
    // interchangeable.
    EXPECT_EQ(picture->getAspectRatio(), (MXFRational{0, 0}));
    // A new descriptor already holds two entries, both zero; the map is not empty by default.
    EXPECT_EQ(picture->getVideoLineMap(), (std::vector<int>{0, 0}));
    EXPECT_EQ(picture->getStoredWidth(), 0u);
    EXPECT_EQ(picture->getComponentDepth(), 0u);
    EXPECT_EQ(picture->getSampleRate(), (MXFRational{0, 0}));
    // Absence is asked through the has-method, because getLocatorCount() on a descriptor without
    // the list fails rather than returning zero.
    EXPECT_FALSE(picture->hasLocators());

    EXPECT_EQ(make<SoundDescriptor>()->getAudioSamplingRate(), (MXFRational{0, 1}));
    EXPECT_FALSE(make<SoundDescriptor>()->getLocked());
}

TEST_F(SetDefaults, IdentificationAndPackages) {
    auto const id = make<Identification>();
    // Both objects are created under the same frozen clock, so the kit time alone could not make
    // these identifiers differ.
    EXPECT_NE(id->getThisGenerationUID(), make<Identification>()->getThisGenerationUID());
    EXPECT_EQ(id->getProductUID(), MXFUID(std::array<unsigned char, 16>{}));
    // The three strings are readable on a new object, unlike the optional productVersion and
    // platform, whose getters fail until set. They are tested in one expression, so a failure does
    // not tell which one was filled.
    EXPECT_TRUE(id->getCompanyName().empty() && id->getProductName().empty() &&
                id->getVersionString().empty());
    EXPECT_EQ(id->getModificationDate(), then);

    auto const package = make<MaterialPackage>();
    // Only the leading 16 bytes are compared with a constant. The remaining bytes are generated
    // and have no fixed expected value.
    EXPECT_EQ(umidHead(package->getPackageUID()), "060A2B340101010501010F2313000000");
    EXPECT_EQ(package->getPackageUID().getKind(), UMID::basic);
    // Two packages made at the same pinned time must still get distinct identifiers, otherwise
    // references by package UMID would be ambiguous.
    EXPECT_NE(package->getPackageUID(), make<MaterialPackage>()->getPackageUID());
    // Creation and modification dates both start at the creation time, so a new package does not
    // look modified.
    EXPECT_EQ(package->getPackageCreationDate(), then);
    EXPECT_EQ(package->getPackageModifiedDate(), then);

    auto const data = make<EssenceContainerData>();
    // A new container data set gets a generated UMID rather than zeros. It has the same head as
    // the package's, so the inequality on the next line has to come from the bytes after the first
    // 16. Callers must set the link themselves, since the default matches no package made here.
    EXPECT_EQ(umidHead(data->getLinkedPackageUID()), "060A2B340101010501010F2313000000");
    EXPECT_NE(data->getLinkedPackageUID(), package->getPackageUID());
    EXPECT_EQ(data->getBodySID(), 0u);
}

// Fields that point at something else start out as zero or null, in contrast to the generated
// identifiers checked in the previous test.
TEST_F(SetDefaults, ReferencesNameNothing) {
    // The explicit conversions give both list elements one type, which the braced list needs for
    // deduction. They also run the same checks on the derived DMSourceClip through its base.
    for (auto const& clip : {boost::shared_ptr<SourceClip>(make<SourceClip>()),
                             boost::shared_ptr<SourceClip>(make<DMSourceClip>())}) {
        // The comparison value is a UMID built from 32 zero bytes, so the default is a full-length
        // zero identifier and not an empty one.
        EXPECT_EQ(clip->getSourcePackageID(), UMID(std::vector<unsigned char>(32, 0)));
        EXPECT_EQ(clip->getSourceTrackID(), 0u);
        EXPECT_EQ(clip->getStartPosition(), 0);
        EXPECT_EQ(clip->getDataDefinition(), KLVKey());
    }
    // All three track kinds are checked through the common base, so a constructor of one kind that
    // changed a shared default would be noticed here.
    for (auto const& track :
         {boost::shared_ptr<Track>(make<TimelineTrack>()), boost::shared_ptr<Track>(make<EventTrack>()),
          boost::shared_ptr<Track>(make<StaticTrack>())}) {
        EXPECT_EQ(track->getTrackID(), 0u);
        // Number and name are optional and start absent, while the track ID above is readable at
        // once with the value 0.
        EXPECT_FALSE(track->hasTrackNumber());
        EXPECT_FALSE(track->hasTrackName());
        EXPECT_FALSE(track->getSegment());
    }
    EXPECT_EQ(make<TimelineTrack>()->getEditRate(), (MXFRational{0, 0}));
    // Origin can be read on a new timeline track, whereas the same-named getter of an event track
    // fails until a value is set; see the EventTrack.origin case below.
    EXPECT_EQ(make<TimelineTrack>()->getOrigin(), 0);
}

// One row of the table of optional properties: a getter call that must fail, with the condition
// text the failure must carry.
struct PresenceCase {
    // Serves twice, as the expected message after the common prefix and as the source of the
    // test's name. It therefore has to keep the form "Class.property is present", with one dot
    // before the first space, and the part before the space must be unique in the table.
    char const* text;
    // Creates its own object and calls one getter on it. The returned value is dropped because the
    // call is expected to throw.
    std::function<void()> get;
};

class Presence : public ::testing::TestWithParam<PresenceCase> {};

// A getter that returned a default instead of failing would make failureOf() give an empty string,
// and the comparison would report it together with the expected text.
TEST_P(Presence, GetterOfAnAbsentPropertyFails) {
    EXPECT_EQ(failureOf(GetParam().get), A + GetParam().text);
}

// When an optional property is added to a set class, a row belongs here as well; nothing in the
// table is derived from the classes themselves.
INSTANTIATE_TEST_SUITE_P(EveryOptionalProperty, Presence,
                         ::testing::ValuesIn(std::vector<PresenceCase>{
                             {"MetadataObject.generationUID is present",
                              [] {
                                  // The object is kept in a local for the duration of the call.
                                  // Each row builds a new one, so no row depends on what another
                                  // has set.
                                  auto o = make<Preface>();
                                  o->getGenerationUID();
                              }},
                             {"Component.duration is present",
                              [] {
                                  // The message names Component although the object is a
                                  // SourceClip: the prefix is not the type of the object under
                                  // test. The same holds for the Event, Track, FileDescriptor and
                                  // GenericPackage rows.
                                  auto o = make<SourceClip>();
                                  o->getDuration();
                              }},
                             {"DMSourceClip.targetTrackIDs is present",
                              [] {
                                  // targetTrackIDs exists separately in DMSourceClip and
                                  // DMSegment, and each has a row because the expected prefixes
                                  // differ.
                                  auto o = make<DMSourceClip>();
                                  o->getTargetTrackIDs();
                              }},
                             {"Event.position is present",
                              [] {
                                  auto o = make<CommentMarker>();
                                  o->getPosition();
                              }},
                             {"Event.comment is present",
                              [] {
                                  auto o = make<CommentMarker>();
                                  o->getComment();
                              }},
                             {"DMSegment.targetTrackIDs is present",
                              [] {
                                  auto o = make<DMSegment>();
                                  o->getTargetTrackIDs();
                              }},
                             {"Track.trackNumber is present",
                              [] {
                                  auto o = make<TimelineTrack>();
                                  o->getTrackNumber();
                              }},
                             {"Track.trackName is present",
                              [] {
                                  auto o = make<TimelineTrack>();
                                  o->getTrackName();
                              }},
                             {"EventTrack.origin is present",
                              [] {
                                  // EventTrack has its own origin, reported under its own name and
                                  // optional here, so it needs a row apart from the timeline
                                  // track's default check.
                                  auto o = make<EventTrack>();
                                  o->getOrigin();
                              }},
                             {"FileDescriptor.linkedTrackID is present",
                              [] {
                                  // DataDescriptor stands in as a concrete file descriptor for the
                                  // properties reported under FileDescriptor.
                                  auto o = make<DataDescriptor>();
                                  o->getLinkedTrackID();
                              }},
                             {"FileDescriptor.containerDuration is present",
                              [] {
                                  auto o = make<DataDescriptor>();
                                  o->getContainerDuration();
                              }},
                             {"FileDescriptor.codec is present",
                              [] {
                                  auto o = make<DataDescriptor>();
                                  o->getCodec();
                              }},
                             {"DataDescriptor.dataEssenceCoding is present",
                              [] {
                                  auto o = make<DataDescriptor>();
                                  o->getDataEssenceCoding();
                              }},
                             {"PictureDescriptor.signalStandard is present",
                              [] {
                                  // The picture rows use a plain PictureDescriptor, while
                                  // properties reported under the CDCI and RGBA types are read
                                  // from objects of those types further down.
                                  auto o = make<PictureDescriptor>();
                                  o->getSignalStandard();
                              }},
                             {"PictureDescriptor.storedF2Offset is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getStoredF2Offset();
                              }},
                             {"PictureDescriptor.sampledWidth is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getSampledWidth();
                              }},
                             {"PictureDescriptor.sampledHeight is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getSampledHeight();
                              }},
                             {"PictureDescriptor.sampledXOffset is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getSampledXOffset();
                              }},
                             {"PictureDescriptor.sampledYOffset is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getSampledYOffset();
                              }},
                             {"PictureDescriptor.displayHeight is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getDisplayHeight();
                              }},
                             {"PictureDescriptor.displayWidth is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getDisplayWidth();
                              }},
                             {"PictureDescriptor.displayXOffset is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getDisplayXOffset();
                              }},
                             {"PictureDescriptor.displayYOffset is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getDisplayYOffset();
                              }},
                             {"PictureDescriptor.displayF2Offset is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getDisplayF2Offset();
                              }},
                             {"PictureDescriptor.activeFormatDescriptor is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getActiveFormatDescriptor();
                              }},
                             {"PictureDescriptor.alphaTransparency is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getAlphaTransparency();
                              }},
                             {"PictureDescriptor.captureGamma is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getCaptureGamma();
                              }},
                             {"PictureDescriptor.imageAlignmentOffset is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getImageAlignmentOffset();
                              }},
                             {"PictureDescriptor.imageStartOffset is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getImageStartOffset();
                              }},
                             {"PictureDescriptor.imageEndOffset is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getImageEndOffset();
                              }},
                             {"PictureDescriptor.fieldDominance is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getFieldDominance();
                              }},
                             {"PictureDescriptor.pictureEssenceCoding is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getPictureEssenceCoding();
                              }},
                             {"PictureDescriptor.codingEquations is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getCodingEquations();
                              }},
                             {"PictureDescriptor.colourPrimaries is present",
                              [] {
                                  auto o = make<PictureDescriptor>();
                                  o->getColourPrimaries();
                              }},
                             {"CDCIPictureDescriptor.verticalSubsampling is present",
                              [] {
                                  // Horizontal subsampling has no row here; the rows of this group
                                  // are the CDCI getters expected to fail on a new object, unlike
                                  // frame layout or component depth, which have readable defaults.
                                  auto o = make<CDCIPictureDescriptor>();
                                  o->getVerticalSubsampling();
                              }},
                             {"CDCIPictureDescriptor.colourSiting is present",
                              [] {
                                  auto o = make<CDCIPictureDescriptor>();
                                  o->getColourSiting();
                              }},
                             {"CDCIPictureDescriptor.reversedByteOrder is present",
                              [] {
                                  auto o = make<CDCIPictureDescriptor>();
                                  o->getReversedByteOrder();
                              }},
                             {"CDCIPictureDescriptor.paddingBits is present",
                              [] {
                                  auto o = make<CDCIPictureDescriptor>();
                                  o->getPaddingBits();
                              }},
                             {"CDCIPictureDescriptor.alphaSamplingDepth is present",
                              [] {
                                  auto o = make<CDCIPictureDescriptor>();
                                  o->getAlphaSamplingDepth();
                              }},
                             {"CDCIPictureDescriptor.blackReferenceLevel is present",
                              [] {
                                  auto o = make<CDCIPictureDescriptor>();
                                  o->getBlackReferenceLevel();
                              }},
                             {"CDCIPictureDescriptor.whiteReferenceLevel is present",
                              [] {
                                  auto o = make<CDCIPictureDescriptor>();
                                  o->getWhiteReferenceLevel();
                              }},
                             {"CDCIPictureDescriptor.colourRange is present",
                              [] {
                                  auto o = make<CDCIPictureDescriptor>();
                                  o->getColourRange();
                              }},
                             {"RGBAPictureDescriptor.componentMaxReferenceLevel is present",
                              [] {
                                  auto o = make<RGBAPictureDescriptor>();
                                  o->getComponentMaxReferenceLevel();
                              }},
                             {"RGBAPictureDescriptor.componentMinReferenceLevel is present",
                              [] {
                                  auto o = make<RGBAPictureDescriptor>();
                                  o->getComponentMinReferenceLevel();
                              }},
                             {"RGBAPictureDescriptor.alphaMaxReferenceLevel is present",
                              [] {
                                  auto o = make<RGBAPictureDescriptor>();
                                  o->getAlphaMaxReferenceLevel();
                              }},
                             {"RGBAPictureDescriptor.alphaMinReferenceLevel is present",
                              [] {
                                  auto o = make<RGBAPictureDescriptor>();
                                  o->getAlphaMinReferenceLevel();
                              }},
                             {"RGBAPictureDescriptor.scanningDirection is present",
                              [] {
                                  auto o = make<RGBAPictureDescriptor>();
                                  o->getScanningDirection();
                              }},
                             {"RGBAPictureDescriptor.palette is present",
                              [] {
                                  auto o = make<RGBAPictureDescriptor>();
                                  o->getPalette();
                              }},
                             {"RGBAPictureDescriptor.paletteLayout is present",
                              [] {
                                  auto o = make<RGBAPictureDescriptor>();
                                  o->getPaletteLayout();
                              }},
                             {"SoundDescriptor.audioReferenceLevel is present",
                              [] {
                                  auto o = make<SoundDescriptor>();
                                  o->getAudioReferenceLevel();
                              }},
                             {"SoundDescriptor.electroSpatialFormulation is present",
                              [] {
                                  auto o = make<SoundDescriptor>();
                                  o->getElectroSpatialFormulation();
                              }},
                             {"SoundDescriptor.dialNorm is present",
                              [] {
                                  auto o = make<SoundDescriptor>();
                                  o->getDialNorm();
                              }},
                             {"SoundDescriptor.soundEssenceCompression is present",
                              [] {
                                  auto o = make<SoundDescriptor>();
                                  o->getSoundEssenceCompression();
                              }},
                             {"GenericPackage.name is present",
                              [] {
                                  // Package name is optional, while the package's UMID and dates
                                  // are filled in at creation.
                                  auto o = make<MaterialPackage>();
                                  o->getName();
                              }},
                             {"EssenceContainerData.indexSID is present",
                              [] {
                                  auto o = make<EssenceContainerData>();
                                  o->getIndexSID();
                              }},
                             {"Identification.productVersion is present",
                              [] {
                                  auto o = make<Identification>();
                                  o->getProductVersion();
                              }},
                             {"Identification.toolkitVersion is present",
                              [] {
                                  auto o = make<Identification>();
                                  o->getToolkitVersion();
                              }},
                             {"Identification.platform is present",
                              [] {
                                  auto o = make<Identification>();
                                  o->getPlatform();
                              }},
                             {"Preface.objectModelVersion is present",
                              [] {
                                  auto o = make<Preface>();
                                  o->getObjectModelVersion();
                              }},
                             {"CommentMarker.annotation is present",
                              [] {
                                  auto o = make<CommentMarker>();
                                  o->getAnnotation();
                              }},
                             {"DMSegment.dmFramework is present",
                              [] {
                                  // Absent is a different state from present but null. This row
                                  // covers the first; StrongSingles.SetSwapsOwnership sets a null
                                  // framework and covers the second.
                                  auto o = make<DMSegment>();
                                  o->getDMFramework();
                              }},
                             {"GenericDescriptor.locators is present",
                              [] {
                                  // For an optional list even the count is guarded: an absent list
                                  // fails instead of reporting zero. Callers have to ask the
                                  // has-method first. The sub-descriptor and container data rows
                                  // follow the same rule.
                                  auto o = make<MultipleDescriptor>();
                                  o->getLocatorCount();
                              }},
                             {"GenericDescriptor.genericSubDescriptors is present",
                              [] {
                                  auto o = make<MultipleDescriptor>();
                                  o->getGenericSubDescriptorCount();
                              }},
                             {"ContentStorage.essenceContainerData is present",
                              [] {
                                  auto o = make<ContentStorage>();
                                  o->getEssenceContainerDataCount();
                              }},
                             {"Preface.primaryPackage is present",
                              [] {
                                  // The getter of a weak reference fails when the property was
                                  // never set, but returns null when the target has gone;
                                  // WeakSingle below covers that second state.
                                  auto o = make<Preface>();
                                  o->getPrimaryPackage();
                              }},
                         }),
                         [](auto const& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name. "Track.trackNumber is present" is cut at the space
                             // in position 17 to "Track.trackNumber", and the dot at position 5 is
                             // replaced, giving "Track_trackNumber".
                             std::string name = info.param.text;
                             name = name.substr(0, name.find(' '));
                             // Relies on the dot being there. Without one, find() returns npos and
                             // the index would be out of range.
                             name[name.find('.')] = '_';
                             return name;
                         });

// Walks optional values through absent, present and absent again, once with a number and once with
// a string.
TEST(OptionalValues, SetHasRemove) {
    auto const picture = make<PictureDescriptor>();
    EXPECT_FALSE(picture->hasSampledWidth());
    picture->setSampledWidth(720);
    EXPECT_EQ(picture->getSampledWidth(), 720u);
    picture->removeSampledWidth();
    EXPECT_FALSE(picture->hasSampledWidth());
    auto const track = make<TimelineTrack>();
    track->setTrackName(L"V1");
    EXPECT_TRUE(track->hasTrackName());
    track->removeTrackName();
    // After removal the getter fails just as on a new object, so the old value "V1" is not
    // readable any more.
    EXPECT_EQ(failureOf([&] { track->getTrackName(); }), A + "Track.trackName is present");
    auto const rgba = make<RGBAPictureDescriptor>();
    // The palette was never set, so this shows that removing an absent property is allowed and
    // leaves it absent. Callers need no has-check before removing.
    rgba->removePalette();
    EXPECT_FALSE(rgba->hasPalette());
}

// Covers the rules for lists that own their entries: index limits, a single owner at a time, and
// null entries.
TEST(StrongLists, IndexAndOwnershipChecks) {
    auto const storage = make<ContentStorage>();
    auto const p = make<MaterialPackage>();
    // Inserting at an index equal to the count appends, which is why 0 is accepted for an empty
    // list.
    storage->insertPackageAt(0, p);
    EXPECT_EQ(storage->getPackageCount(), 1u);
    // With one entry, insertion accepts 0 and 1, so 2 is the first index refused.
    EXPECT_EQ(failureOf([&] { storage->insertPackageAt(2, make<SourcePackage>()); }), A + "valid index");
    // Reading and removing need an existing entry, so with a count of 1 the index 1 is already too
    // large, although an insertion at 1 would be accepted.
    EXPECT_EQ(failureOf([&] { storage->getPackageAt(1); }), A + "valid index");
    EXPECT_EQ(failureOf([&] { storage->removePackageAt(1); }), A + "valid index");

    auto const other = make<ContentStorage>();
    // p still belongs to storage, and an owned set cannot be taken over by a second list. The
    // check comes before the list changes, as the zero count on the next line shows.
    EXPECT_EQ(failureOf([&] { other->addPackage(p); }), A + "object is not owned");
    EXPECT_EQ(other->getPackageCount(), 0u);
    // Removal clears the owner, which is what allows the following add to succeed. Moving a set
    // between lists has to be done in this order.
    storage->removePackageAt(0);
    other->addPackage(p);
    // The owner is the set that holds the list, not the list itself.
    EXPECT_EQ(p->getOwner(), other);

    auto const sequence = make<Sequence>();
    auto const clip = make<SourceClip>();
    sequence->addComponent(clip);
    // The owner check also keeps the same object from appearing twice in one list, since after the
    // first add the clip is owned by this very sequence.
    EXPECT_EQ(failureOf([&] { sequence->addComponent(clip); }), A + "object is not owned");
    // The sequence has no owner at this point, so the ownership check alone would let it through.
    // A separate check refuses an object that would come to own itself, which would make the owner
    // chain circular.
    EXPECT_EQ(failureOf([&] { sequence->addComponent(sequence); }), A + "object does not own this");
    // A null entry is accepted and takes up a position: the count becomes 2. Code that walks the
    // components therefore has to expect null pointers.
    sequence->insertComponentAt(1, boost::shared_ptr<Component>());
    EXPECT_EQ(sequence->getComponentCount(), 2u);
    // Neither the refused adds nor the null insertion moved the first entry.
    EXPECT_EQ(sequence->getComponentAt(0), clip);
}

// An optional list has three states to keep apart: absent, present but empty, and filled. Emptying
// it entry by entry does not make it absent again.
TEST(StrongLists, OptionalListStaysPresentWhenEmptied) {
    auto const storage = make<ContentStorage>();
    EXPECT_EQ(failureOf([&] { storage->getEssenceContainerDataCount(); }),
              A + "ContentStorage.essenceContainerData is present");
    // For the index check an absent list counts as empty, so only 0 would be valid and 1 is
    // refused. The list must not come into being as a side effect of the refused call, which the
    // next check confirms.
    EXPECT_EQ(failureOf([&] { storage->insertEssenceContainerDataAt(1, make<EssenceContainerData>()); }),
              A + "valid index");
    EXPECT_FALSE(storage->hasEssenceContainerData());
    // The first successful add creates the list; no separate call is needed to make the property
    // present.
    storage->addEssenceContainerData(make<EssenceContainerData>());
    EXPECT_EQ(storage->getEssenceContainerDataCount(), 1u);
    storage->removeEssenceContainerDataAt(0);
    // Taking out the last entry leaves an empty list behind, so the count now returns 0 where it
    // failed at the top of the test. Dropping the property itself takes
    // removeEssenceContainerData().
    EXPECT_TRUE(storage->hasEssenceContainerData());
    EXPECT_EQ(storage->getEssenceContainerDataCount(), 0u);
    // A failed insertion leaves an absent list absent.
    auto const descriptor = make<MultipleDescriptor>();
    // Given to holder first so that the add to descriptor fails on ownership, a different reason
    // from the bad index above.
    auto const owned = make<NetworkLocator>();
    auto const holder = make<DataDescriptor>();
    holder->addLocator(owned);
    EXPECT_EQ(failureOf([&] { descriptor->addLocator(owned); }), A + "object is not owned");
    // Had the list been created before the owner check, the failed add would have left an empty
    // list here.
    EXPECT_FALSE(descriptor->hasLocators());
}

// Setting a single owning reference releases the old target and claims the new one. A refused set
// must leave the current target in place.
TEST(StrongSingles, SetSwapsOwnership) {
    auto const track = make<TimelineTrack>();
    auto const first = make<Sequence>();
    track->setSegment(first);
    // Even setting the value already held is refused, because first is owned, by this same track.
    // The new value is checked before the old one is let go.
    EXPECT_EQ(failureOf([&] { track->setSegment(first); }), A + "object is not owned");
    EXPECT_EQ(track->getSegment(), first);
    // Setting null is the way to detach a segment without putting another in its place; first then
    // has no owner.
    track->setSegment(boost::shared_ptr<Segment>());
    EXPECT_FALSE(first->getOwner());
    // No expectation is needed: if first were still owned, this call would throw and fail the
    // test. The temporary track goes away at the end of the statement.
    make<EventTrack>()->setSegment(first);

    // Repeats the refused set for an optional reference, where the existing annotation has to
    // survive too.
    auto const marker = make<CommentMarker>();
    auto const clip = make<SourceClip>();
    marker->setAnnotation(clip);
    EXPECT_EQ(failureOf([&] { marker->setAnnotation(clip); }), A + "object is not owned");
    EXPECT_EQ(marker->getAnnotation(), clip);

    auto const segment = make<DMSegment>();
    // Setting null makes the optional property present with an empty reference. hasDMFramework()
    // therefore does not promise a usable pointer, and callers have to test the result of the
    // getter as well.
    segment->setDMFramework(boost::shared_ptr<DescriptiveMetadataFramework>());
    EXPECT_TRUE(segment->hasDMFramework());
    EXPECT_FALSE(segment->getDMFramework());
}

// Removing a whole strong-reference property releases every dropped set, as remove-at does: the set
// can then join another model, whose root its owner chain names.
struct RemovalCase {
    // Used unchanged as the parameter name of the test, so it may hold only letters, digits and
    // underscores and must differ between the cases.
    char const* name;
    // Builds an owning set with one owned set in it, stores the owner in holder and returns the
    // owned one. The owner goes out by reference because the test needs both objects, typed only
    // by their common base.
    std::function<boost::shared_ptr<MetadataRoot>(boost::shared_ptr<MetadataRoot>& holder)> attach;
    // Drops the whole property, not a single entry. It casts holder back to the concrete type that
    // attach created, so the two functions of a case have to agree on that type.
    std::function<void(boost::shared_ptr<MetadataRoot> const& holder)> remove;
};

class WholePropertyRemoval : public ::testing::TestWithParam<RemovalCase> {};

// Runs the same steps for list and single references: check the owner, remove the property, check
// the release, then attach the dropped set elsewhere.
TEST_P(WholePropertyRemoval, ReleasesTheDroppedSets) {
    boost::shared_ptr<MetadataRoot> holder;
    // This pointer keeps the set alive once the property is gone; without it, there might be
    // nothing left to ask for its owner.
    boost::shared_ptr<MetadataRoot> const dropped = GetParam().attach(holder);
    // Confirms the starting point. If attach had not made holder the owner, the check after
    // removal would pass without proving anything.
    EXPECT_EQ(dropped->getOwner(), holder);
    GetParam().remove(holder);
    EXPECT_FALSE(dropped->getOwner());

    // A second, separate model two levels deep, so that the top owner found at the end differs
    // from the direct owner.
    auto const root = make<Preface>();
    auto const storage = make<ContentStorage>();
    root->setContentStorage(storage);
    // A dark property takes any MetadataRoot, so one call serves every case whatever the type of
    // the dropped set. An owner left over from holder would get in the way here.
    storage->setDarkProperty(kittest::key("06.0E.2B.34.01.01.01.01.0E.0E.0E.0E.00.00.00.04"), dropped);
    // The chain runs from dropped to storage to root. A stale link to the old holder would lead to
    // a different top.
    EXPECT_EQ(dropped->getTopOwner(), root);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, WholePropertyRemoval,
    ::testing::Values(
        RemovalCase{"Locators",
                    [](boost::shared_ptr<MetadataRoot>& h) {
                        auto const d = make<MultipleDescriptor>();
                        auto const l = make<TextLocator>();
                        d->addLocator(l);
                        // Assigning to the caller's pointer keeps the descriptor alive after the
                        // lambda returns; the local d alone would not.
                        h = d;
                        return boost::shared_ptr<MetadataRoot>(l);
                    },
                    [](boost::shared_ptr<MetadataRoot> const& h) {
                        // The cast gives null if holder is of another type, so this must name the
                        // type created in attach above.
                        boost::dynamic_pointer_cast<MultipleDescriptor>(h)->removeLocators();
                    }},
        RemovalCase{"GenericSubDescriptors",
                    [](boost::shared_ptr<MetadataRoot>& h) {
                        // Uses a picture descriptor as owner, while the locator case uses a
                        // MultipleDescriptor; both lists are reported under GenericDescriptor in
                        // the Presence table.
                        auto const d = make<CDCIPictureDescriptor>();
                        auto const s = make<ContainerConstraintsSubDescriptor>();
                        d->addGenericSubDescriptor(s);
                        h = d;
                        return boost::shared_ptr<MetadataRoot>(s);
                    },
                    [](boost::shared_ptr<MetadataRoot> const& h) {
                        boost::dynamic_pointer_cast<CDCIPictureDescriptor>(h)->removeGenericSubDescriptors();
                    }},
        RemovalCase{"EssenceContainerData",
                    [](boost::shared_ptr<MetadataRoot>& h) {
                        auto const c = make<ContentStorage>();
                        auto const e = make<EssenceContainerData>();
                        // The add also creates the optional list, so the later removal has
                        // something to drop.
                        c->addEssenceContainerData(e);
                        h = c;
                        return boost::shared_ptr<MetadataRoot>(e);
                    },
                    [](boost::shared_ptr<MetadataRoot> const& h) {
                        boost::dynamic_pointer_cast<ContentStorage>(h)->removeEssenceContainerData();
                    }},
        RemovalCase{"Annotation",
                    [](boost::shared_ptr<MetadataRoot>& h) {
                        // From here on the property is a single reference rather than a list; the
                        // release rule is the same.
                        auto const m = make<CommentMarker>();
                        auto const c = make<SourceClip>();
                        m->setAnnotation(c);
                        h = m;
                        return boost::shared_ptr<MetadataRoot>(c);
                    },
                    [](boost::shared_ptr<MetadataRoot> const& h) {
                        boost::dynamic_pointer_cast<CommentMarker>(h)->removeAnnotation();
                    }},
        RemovalCase{"DMFramework",
                    [](boost::shared_ptr<MetadataRoot>& h) {
                        // A local type derived from the framework base, adding nothing, gives this
                        // case an object to attach. It is constructed with new and handed to a
                        // shared pointer at once, instead of going through make().
                        struct Framework : DescriptiveMetadataFramework {};
                        auto const s = make<DMSegment>();
                        boost::shared_ptr<DescriptiveMetadataFramework> const f(new Framework);
                        // Needs a non-null framework: a null one would also count as present but
                        // leave no dropped set to examine.
                        s->setDMFramework(f);
                        h = s;
                        return boost::shared_ptr<MetadataRoot>(f);
                    },
                    [](boost::shared_ptr<MetadataRoot> const& h) {
                        boost::dynamic_pointer_cast<DMSegment>(h)->removeDMFramework();
                    }}),
    [](auto const& info) { return std::string(info.param.name); });

// Shows a reference that neither claims its target nor keeps it alive, in contrast to the owning
// references above.
TEST(WeakSingle, PrimaryPackageIsNotOwnedAndMayOutliveItsTarget) {
    auto const preface = make<Preface>();
    // Held through the base type and not const, because the test later resets this pointer to let
    // the package go.
    auto package = boost::shared_ptr<GenericPackage>(make<SourcePackage>());
    preface->setPrimaryPackage(package);
    // Setting the primary package leaves the owner empty, so the package can still be added to a
    // content storage, where an owned one would be refused.
    EXPECT_FALSE(package->getOwner());
    EXPECT_EQ(preface->getPrimaryPackage(), package);
    // The add succeeds although preface already refers to the package. The temporary storage is
    // destroyed at the end of the statement and drops its reference, leaving the local pointer as
    // the last strong one before it is reset.
    make<ContentStorage>()->addPackage(package);
    package.reset();
    // The property stays present after its target is gone, and the getter then returns null
    // without failing. Code that follows the primary package has to handle both an absent property
    // and a null result.
    EXPECT_TRUE(preface->hasPrimaryPackage());
    EXPECT_FALSE(preface->getPrimaryPackage());
    preface->removePrimaryPackage();
    // Removal ends the present-but-expired state, so the same getter that just returned null now
    // fails.
    EXPECT_EQ(failureOf([&] { preface->getPrimaryPackage(); }), A + "Preface.primaryPackage is present");
}
