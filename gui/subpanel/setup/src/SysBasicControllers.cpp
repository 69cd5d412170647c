/*
 * Three controllers stand between the setup pages and the system setup manager: one for date, time
 * and zone, one for the back light levels, one for the languages. A page's request is packed into
 * a parameter struct with the client ID and handed to the manager. Data coming in is stored first
 * and announced by a signal afterwards, so a slot that reads the controller sees the new values.
 * initialize() has to come before any request, since without a manager the requests are dropped
 * silently. The date and time controller also builds the list of areas and cities, checked against
 * the zone database on the box.
 */
#include <subpanelsetup/SysBasicControllers.h>

#include <subpanelshell/SubPanelController.h>

#include <cmnfw/Singleton.h>

#include <QFileInfo>

namespace {
// Each holder gets its object from the lambda that the concrete class's getInstance() passes to
// get(). The interface's getInstance() goes through the same call, so both names lead to one
// object and one set of data.
LazySingleton<SubSysDateTimeController> gDateTime;
LazySingleton<SubSysLCDController> gLCD;
LazySingleton<SubSysLanguageController> gLanguage;

// The areas in the order the page offers them, and each area's cities as the zone database names them
// below the area (a blank stands for a sub-folder; "Beijing,Shanghai" is the page's display name).
const char* const kAreas[][2] = {
    {"Africa",
     "Abidjan/Accra/Addis_Ababa/Algiers/Asmera/Bamako/Bangui/Banjul/Bissau/Blantyre/Brazzaville/Bujumbura/"
     "Cairo/"
     "Casablanca/Ceuta/Conakry/Dakar/Dar_es_Salaam/Djibouti/Douala/El_Aaiun/Freetown/Gaborone/Harare/"
     "Johannesburg/Kampala/Khartoum/Kigali/Kinshasa/Lagos/Libreville/Lome/Luanda/Lubumbashi/Lusaka/Malabo/"
     "Maputo/Maseru/Mbabane/Mogadishu/Monrovia/Nairobi/Ndjamena/Niamey/Nouakchott/Ouagadougou/Porto-Novo/"
     "Sao_Tome/Timbuktu/Tripoli/Tunis/Windhoek"},
    {"America",
     "Adak/Anchorage/Anguilla/Antigua/Araguaina/Aruba/Asuncion/Atka/Barbados/Belem/Belize/Boa_Vista/Bogota/"
     "Boise/Buenos_Aires/Cambridge_Bay/Cancun/Caracas/Catamarca/Cayenne/Cayman/Chicago/Chihuahua/Cordoba/"
     "Costa_Rica/Cuiaba/Curacao/Danmarkshavn/Dawson/Dawson_Creek/Denver/Detroit/Dominica/Edmonton/Eirunepe/"
     "El_Salvador/Ensenada/Fort_Wayne/Fortaleza/Glace_Bay/Godthab/Goose_Bay/Grand_Turk/Grenada/Guadeloupe/"
     "Guatemala/Guayaquil/Guyana/Halifax/Havana/Hermosillo/Indiana Indianapolis/Indiana Knox/Indiana Marengo/"
     "Indiana Vevay/Indianapolis/Inuvik/Iqaluit/Jamaica/Jujuy/Juneau/Kentucky Louisville/Kentucky Monticello/"
     "Knox_IN/La_Paz/Lima/Los_Angeles/Louisville/Maceio/Managua/Manaus/Martinique/Mazatlan/Mendoza/Menominee/"
     "Merida/Mexico_City/Miquelon/Monterrey/Montevideo/Montreal/Montserrat/Nassau/New_York/Nipigon/Nome/"
     "Noronha/North_Dakota Center/Panama/Pangnirtung/Paramaribo/Phoenix/Port-au-Prince/Port_of_Spain/"
     "Porto_Acre/Porto_Velho/Puerto_Rico/Rainy_River/Rankin_Inlet/Recife/Regina/Rio_Branco/Rosario/Santiago/"
     "Santo_Domingo/Sao_Paulo/Scoresbysund/Shiprock/St_Johns/St_Kitts/St_Lucia/St_Thomas/St_Vincent/"
     "Swift_Current/Tegucigalpa/Thule/Thunder_Bay/Tijuana/Tortola/Vancouver/Virgin/Whitehorse/Winnipeg/"
     "Yakutat/"
     "Yellowknife"},
    {"US time zones", "Alaska/Aleutian/Arizona/Central/East-Indiana/Eastern/Hawaii/Indiana-Starke/Michigan/"
                      "Mountain/Pacific/Samoa"},
    {"Canada time zones",
     "Atlantic/Central/East-Saskatchewan/Eastern/Mountain/Newfoundland/Pacific/Saskatchewan/Yukon"},
    {"Asia",
     "Aden/Almaty/Amman/Anadyr/Aqtau/Aqtobe/Ashgabat/Ashkhabad/Baghdad/Bahrain/Baku/Bangkok/Beirut/"
     "Beijing,Shanghai/Bishkek/Brunei/Calcutta/Choibalsan/Chongqing/Chungking/Colombo/Dacca/Damascus/Dhaka/"
     "Dili/Dubai/Dushanbe/Gaza/Harbin/Hong_Kong/Hovd/Irkutsk/Istanbul/Jakarta/Jayapura/Jerusalem/Kabul/"
     "Kamchatka/Karachi/Kashgar/Katmandu/Krasnoyarsk/Kuala_Lumpur/Kuching/Kuwait/Macao/Macau/Magadan/"
     "Makassar/"
     "Manila/Muscat/Nicosia/Novosibirsk/Omsk/Oral/Phnom_Penh/Pontianak/Pyongyang/Qatar/Qyzylorda/Rangoon/"
     "Riyadh/Riyadh87/Riyadh88/Riyadh89/Saigon/Sakhalin/Samarkand/Seoul/Singapore/Taipei/Tashkent/Tbilisi/"
     "Tehran/Tel_Aviv/Thimbu/Thimphu/Tokyo/Ujung_Pandang/Ulaanbaatar/Ulan_Bator/Urumqi/Vientiane/Vladivostok/"
     "Yakutsk/Yekaterinburg/Yerevan"},
    {"Atlantic Ocean",
     "Azores/Bermuda/Canary/Cape_Verde/Faeroe/Jan_Mayen/Madeira/Reykjavik/South_Georgia/St_Helena/Stanley"},
    {"Australia", "ACT/Adelaide/Brisbane/Broken_Hill/Canberra/Darwin/Hobart/LHI/Lindeman/Lord_Howe/Melbourne/"
                  "NSW/North/Perth/"
                  "Queensland/South/Sydney/Tasmania/Victoria/West/Yancowinna"},
    {"Europe",
     "Amsterdam/Andorra/Athens/Belfast/Belgrade/Berlin/Bratislava/Brussels/Bucharest/Budapest/Chisinau/"
     "Copenhagen/Dublin/Gibraltar/Helsinki/Istanbul/Kaliningrad/Kiev/Lisbon/Ljubljana/London/Luxembourg/"
     "Madrid/"
     "Malta/Minsk/Monaco/Moscow/Nicosia/Oslo/Paris/Prague/Riga/Rome/Samara/San_Marino/Sarajevo/Simferopol/"
     "Skopje/Sofia/Stockholm/Tallinn/Tirane/Tiraspol/Uzhgorod/Vaduz/Vatican/Vienna/Vilnius/Warsaw/Zagreb/"
     "Zaporozhye/Zurich"},
    {"Indian Ocean",
     "Antananarivo/Chagos/Christmas/Cocos/Comoro/Kerguelen/Mahe/Maldives/Mauritius/Mayotte/Reunion"},
    {"Pacific Ocean",
     "Apia/Auckland/Chatham/Easter/Efate/Enderbury/Fakaofo/Fiji/Funafuti/Galapagos/Gambier/Guadalcanal/Guam/"
     "Honolulu/Johnston/Kiritimati/Kosrae/Kwajalein/Majuro/Marquesas/Midway/Nauru/Niue/Norfolk/Noumea/"
     "Pago_Pago/Palau/Pitcairn/Ponape/Port_Moresby/Rarotonga/Saipan/Samoa/Tahiti/Tarawa/Tongatapu/Truk/Wake/"
     "Wallis/Yap"},
    {"None of the above",
     "GMT/GMT+0/GMT+1/GMT+10/GMT+11/GMT+12/GMT+2/GMT+3/GMT+4/GMT+5/GMT+6/GMT+7/GMT+8/GMT+9/GMT-0/GMT-1/"
     "GMT-10/"
     "GMT-11/GMT-12/GMT-13/GMT-14/GMT-2/GMT-3/GMT-4/GMT-5/GMT-6/GMT-7/GMT-8/GMT-9/GMT0/Greenwich/UCT/UTC/"
     "Universal/Zulu"},
};

// The zone the back-end sets for a city the page offers.
QString zoneOf(const QString& area, const QString& city) {
    // The display name has to be swapped before the path is built, because no zone file bears it.
    // "Beijing,Shanghai" in Asia gives "Asia/Shanghai", "Indiana Knox" in America gives
    // "America/Indiana/Knox", and "Alaska" in "US time zones" gives "US/Alaska". Blanks are
    // replaced in the city only; the area gets its folder name from zoneFolderOfArea().
    QString name = city == QLatin1String("Beijing,Shanghai") ? QStringLiteral("Shanghai") : city;
    name.replace(QLatin1Char(' '), QLatin1Char('/'));
    return SubSysDateTimeController::zoneFolderOfArea(area) + QLatin1Char('/') + name;
}
} // namespace

// ---- date and time ------------------------------------------------------------------------------

ISysDateTimeController* ISysDateTimeController::getInstance() {
    return SubSysDateTimeController::getInstance();
}
void ISysDateTimeController::clearInstance() {
    gDateTime.reset();
}
SubSysDateTimeController* SubSysDateTimeController::getInstance() {
    return gDateTime.get([] { return new SubSysDateTimeController(); });
}

// initTimeZone() touches the disk for the table's cities, so this cost is paid once, when the
// object is made, and not each time the page asks for a list.
SubSysDateTimeController::SubSysDateTimeController() {
    initData();
    initTimeZone();
}

// Only the areas whose page name differs from their folder are in the table. Other names come back
// unchanged, so "Europe" stays "Europe" while "None of the above" becomes "Etc". A new area with a
// descriptive name needs a row here, or its cities are looked up in a folder of that name and
// dropped from the list.
QString SubSysDateTimeController::zoneFolderOfArea(const QString& area) {
    static const char* const kFolders[][2] = {{"US time zones", "US"},        {"Canada time zones", "Canada"},
                                              {"Atlantic Ocean", "Atlantic"}, {"Indian Ocean", "Indian"},
                                              {"Pacific Ocean", "Pacific"},   {"None of the above", "Etc"}};
    for (const auto& row : kFolders)
        if (area == QLatin1String(row[0]))
            return QString::fromLatin1(row[1]);
    return area;
}

// Starting values that stand until initDateTimeData() or UpdateData() replaces the whole record.
// The client ID of -1 makes setTime() and setTimeZone() refuse to send until initialize() has
// supplied a real one.
void SubSysDateTimeController::initData() {
    mData = SystemSetupDef::tagSystemDateTimeParam();
    mData.iClientID = -1;
    mData.wstrArea = L"Asia";
    mData.wstrRegion = L"Shanghai";
    mData.wstrGMT = L"8";
    mData.iYear = 2012;
    mData.iMonth = 12;
    mData.iDay = 12;
    mData.iHour = 12;
    mData.iMinute = 12;
    mData.iSecond = 12;
    mClientID = -1;
}

// Cities the installed zone database does not hold (dropped from newer databases) are not offered: the
// back-end could not set them. Without a database at all the table stays whole.
void SubSysDateTimeController::initTimeZone() {
    // Both results are kept as strings joined with slashes, which GetArea() and GetRegion() split
    // again. That works because no area name contains a slash and a sub-folder is written with a
    // blank in the table; a city written as "Indiana/Knox" would fall apart into two entries.
    mTimeZones.clear();
    QStringList areas;
    const bool haveDatabase = QFileInfo(QString::fromLatin1(kZoneInfoRoot)).isDir();
    for (const auto& row : kAreas) {
        const QString area = QString::fromLatin1(row[0]);
        QStringList cities;
        for (const QString& city : QString::fromLatin1(row[1]).split(QLatin1Char('/'))) {
            // isFile() follows symbolic links, so a zone that is only an alias of another one
            // still counts, while a folder does not. The display name "Beijing,Shanghai" is kept
            // when Asia/Shanghai exists, because zoneOf() translates it before the check.
            if (!haveDatabase ||
                QFileInfo(QString::fromLatin1(kZoneInfoRoot) + QLatin1Char('/') + zoneOf(area, city))
                    .isFile())
                cities << city;
        }
        // The area is listed even if none of its cities passed the check; its entry in the map is
        // then an empty string.
        areas << area;
        mTimeZones.insert(area, cities.join(QLatin1Char('/')));
    }
    mAreas = areas.join(QLatin1Char('/'));
}

// A null manager is ignored and leaves an earlier manager and client ID in force. Both members are
// set before the request goes out, so an answer delivered during the call already finds the
// controller ready.
void SubSysDateTimeController::initialize(ISystemSetupManager* manager, int clientID, bool flag) {
    if (!manager)
        return;
    mManager = manager;
    mClientID = clientID;
    SystemSetupDef::tagGetSystemInfoParam param;
    param.iClientID = clientID;
    param.bFromSystem = flag;
    mManager->getDateTimeInfo(param);
}

// Announces a first load: the page answers this signal by fetching the record anew, whereas the
// signal from UpdateData() only makes it refresh what it shows.
void SubSysDateTimeController::initDateTimeData(SystemSetupDef::tagSystemDateTimeParam param) {
    mData = param;
    emit signalInitialDateTimeData();
}

// The call reports nothing back and leaves mData as it was. The outcome reaches the page through
// StartUpdate(), so the page must wait for that signal before it treats the clock as set.
// Milliseconds are not passed on.
void SubSysDateTimeController::setTime(QDate date, QTime time) {
    if (!mManager || mClientID < 0)
        return;
    SystemSetupDef::tagSetSystemDateTimeParam param;
    param.iClientID = mClientID;
    param.iYear = date.year();
    param.iMonth = date.month();
    param.iDay = date.day();
    param.iHour = time.hour();
    param.iMinute = time.minute();
    param.iSecond = time.second();
    mManager->setDateTime(param);
}

// Turns the page's spelling of a sub-folder back into a path, so "Indiana Knox" is sent as
// "Indiana/Knox". The area goes out under its page name, such as "US time zones", and not as the
// folder name. The check for an empty city matters because GetRegion() can yield a blank entry.
void SubSysDateTimeController::setTimeZone(QString area, QString city) {
    city.replace(QLatin1Char(' '), QLatin1Char('/'));
    if (!mManager || mClientID < 0 || area.isEmpty() || city.isEmpty())
        return;
    SystemSetupDef::tagSetSystemTimeZoneParam param;
    param.iClientID = mClientID;
    param.wstrArea = area.toStdWString();
    param.wstrRegion = city.toStdWString();
    mManager->setTimeZone(param);
}

QStringList SubSysDateTimeController::GetArea() {
    return mAreas.split(QLatin1Char('/'));
}

// Splitting an empty string gives a list with one empty entry, not an empty list. An unknown area,
// or one without any installed city, therefore shows up as a single blank line, which
// setTimeZone() refuses to send.
QStringList SubSysDateTimeController::GetRegion(QString area) {
    return mTimeZones.value(area).split(QLatin1Char('/'));
}

void SubSysDateTimeController::UpdateData(SystemSetupDef::tagSystemDateTimeParam param) {
    mData = param;
    emit signalUpdateDateTimeData();
}

// Asks again with the client ID from initialize(), this time always with bFromSystem set, whatever
// flag was used at the start.
void SubSysDateTimeController::UpdateinitData() {
    if (!mManager)
        return;
    SystemSetupDef::tagGetSystemInfoParam param;
    param.iClientID = mClientID;
    param.bFromSystem = true;
    mManager->getDateTimeInfo(param);
}

// Passes the result of a set request through unchanged; the date and time page takes 1 as success
// and other values as failure.
void SubSysDateTimeController::StartUpdate(int state) {
    emit signalStartUpdate(state);
}

// Only asks the main panel to show its reboot dialog. The clock is not touched here, and without a
// notify target nothing happens.
void SubSysDateTimeController::SetTimeRebbot() {
    if (ISubPanelControllerNotify* mainPanel = SubPanelController::notifyTarget())
        mainPanel->sendRebootDialogShowNotify(true);
}

// ---- panel back light ---------------------------------------------------------------------------

ISysLCDController* ISysLCDController::getInstance() {
    return SubSysLCDController::getInstance();
}
void ISysLCDController::clearInstance() {
    gLCD.reset();
}
SubSysLCDController* SubSysLCDController::getInstance() {
    return gLCD.get([] { return new SubSysLCDController(); });
}

// Unlike the other two controllers, this one also stores a null manager, which switches off the
// later requests. The check sits in getBackLightInfo(), so calling it straight away is fine in
// that case.
void SubSysLCDController::initialize(ISystemSetupManager* manager, int clientID) {
    mManager = manager;
    mClientID = clientID;
    getBackLightInfo();
}

void SubSysLCDController::getBackLightInfo() {
    if (mManager && mClientID != -1)
        mManager->getBackLightInfo(mClientID);
}

// Replaces both levels at once, including values that the two setters below stored ahead of the
// answer.
void SubSysLCDController::setSystemLCDData(SystemSetupDef::tagSystemBackLightParam param) {
    mData = param;
    emit signalUpdateLCDData();
}

void SubSysLCDController::setMainPanelBackLight(int level) {
    if (!mManager)
        return;
    // The new level is recorded without waiting for an answer, and no signal is sent, so the
    // caller's own display has to be up to date already. Without a manager the old level stays.
    mData.iMainLevel = level;
    SystemSetupDef::tagSetSystemBackLightParam param;
    param.iClientID = mClientID;
    param.iLevel = level;
    mManager->setMainPanelBackLight(param);
}

void SubSysLCDController::setSubPanelBackLight(int level) {
    if (!mManager)
        return;
    // The same parameter type serves both panels and carries no panel field; the choice of manager
    // method alone decides which panel is meant.
    mData.iSubLevel = level;
    SystemSetupDef::tagSetSystemBackLightParam param;
    param.iClientID = mClientID;
    param.iLevel = level;
    mManager->setSubPanelBackLight(param);
}

// ---- languages ----------------------------------------------------------------------------------

ISysLanguageController* ISysLanguageController::getInstance() {
    return SubSysLanguageController::getInstance();
}
void ISysLanguageController::clearInstance() {
    gLanguage.reset();
}
SubSysLanguageController* SubSysLanguageController::getInstance() {
    return gLanguage.get([] { return new SubSysLanguageController(); });
}

void SubSysLanguageController::initialize(ISystemSetupManager* manager, int clientID) {
    if (!manager)
        return;
    mManager = manager;
    mClientID = clientID;
    mManager->getLanguageInfo(clientID);
}

// Both languages are stored before the single signal, so a slot never sees a new system language
// next to an old input language.
void SubSysLanguageController::initLanguageData(SystemSetupDef::tagSystemLanguageParam param) {
    mSystem = param.emSystemLanguage;
    mInput = param.emInputLanguage;
    emit signalUpdateLanguageData();
}

void SubSysLanguageController::setSystemLanguage(SystemSetupDef::emSystemLanguageType language) {
    // The choice is stored before the check, so it is kept even when there is no manager or client
    // ID to send it to. The back light setters work the other way round.
    mSystem = language;
    if (!mManager || mClientID < 0)
        return;
    SystemSetupDef::tagSetSystemLanguageParam param;
    param.iClientID = mClientID;
    param.emSystemLanguage = language;
    mManager->setSystemLanguage(param);
}

void SubSysLanguageController::setInputLanguage(SystemSetupDef::emInputLanguageType language) {
    mInput = language;
    if (!mManager || mClientID < 0)
        return;
    SystemSetupDef::tagSetInputLanguageParam param;
    param.iClientID = mClientID;
    param.emInputLanguage = language;
    mManager->setInputLanguage(param);
}
