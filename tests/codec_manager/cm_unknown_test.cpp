/*
 * Checks how CCMUnknown routes messages, releases its host's parts and guards its properties, and
 * ends with the mutex wrappers. The property tests go through Published, which enters its own
 * members in the static s_propertyMap as a type name, an offset and a protection flag, so that
 * setters and getters reach real fields. As that map is shared by the whole program, a test's
 * entries must be gone before the next one starts. The release test uses a host whose parts note
 * their own end.
 */
#include "codec_manager/cm_unknown.h"

#include <optional>

#include "support/hosted_test.h"

namespace quarn {
namespace {

ZEF_IDENTIFIER(kTestClass);
ZEF_IDENTIFIER(kCount);
ZEF_IDENTIFIER(kGain);
ZEF_IDENTIFIER(kByte);
ZEF_IDENTIFIER(kSpace);
ZEF_IDENTIFIER(kName);

/// Publishes some members for as long as it lives. The count and the name are protected.
struct Published : CCMUnknown {
    Published() {
        // The map's keys pair a class id with a property id, so without this assignment the
        // entries made below would not belong to this object.
        m_classId = kTestClass;
        Publish<unsigned>(kCount, &count, true);
        Publish<double>(kGain, &gain, false);
        Publish<unsigned char>(kByte, &byte, false);
        Publish<DF_ColorSpace_t>(kSpace, &space, false);
        Publish<char*>(kName, name, true);
    }
    // Empties the whole map and not just this object's entries, so two of these must not be alive
    // at once.
    ~Published() override { s_propertyMap.clear(); }

    template <class T>
    void Publish(const _zefUID& key, void* member, bool isProtected) {
        // Measured from the CCMUnknown part of the object, the only address the base class knows.
        // A member of another class would give an offset that is meaningless for other objects.
        const auto offset = static_cast<char*>(member) - reinterpret_cast<char*>(static_cast<CCMUnknown*>(this));
        s_propertyMap[{kTestClass, key}] = {typeid(T).name(), offset, isProtected};
    }

    unsigned count = 0;
    double gain = 0;
    unsigned char byte = 0;
    DF_ColorSpace_t space{};
    char name[kMaxStringLength] = "";
};

using CMUnknown = HostedTest;

TEST_F(CMUnknown, TheConsoleGetsErrorsAndTheLoggerEverything) {
    CCMUnknown object;
    // Written before there is a host to send it to, and expected to turn up in neither place
    // later.
    object.WriteMessage(_zefDebugLevel::kError, "dropped");
    ASSERT_EQ(object.InitializeInstance(Host()), kZEFSuccess);
    for (const auto level : {_zefDebugLevel::kError, _zefDebugLevel{2}}) {
        // Each line is written in two pieces, plain and formatted, so both ways have to apply the
        // same filter and keep their order.
        object.WriteMessage(level, "level ");
        object.WriteFormattedMessage(level, "%d%s", int(level), ";");
    }
    EXPECT_EQ(Messages(), "level 1;");
    EXPECT_EQ(m_host->errorLog.Take(), "level 1;level 2;");
}

TEST_F(CMUnknown, LetsGoOfTheLoggerBeforeTheConsole) {
    /// Gives out a console and loggers of their own, and notes the end of each.
    struct HostOfParts : host::Host {
        struct Console : host::Object<IZEFConsole> {
            // Refers to the string in the host, so the host has to outlive its parts for their end
            // to be noted.
            explicit Console(std::string& notes) : ends(notes) {}
            ~Console() override { ends += "console "; }
            ZEFResult Write(_zefDebugLevel, const char*) override { return kZEFSuccess; }
            ZEFResult WriteFormatted(_zefDebugLevel, const char*, va_list) override { return kZEFSuccess; }
            std::string& ends;
        };
        struct Logger : host::Object<ICodecErrorLogger> {
            explicit Logger(std::string& notes) : ends(notes) {}
            ~Logger() override { ends += "logger "; }
            ZEFResult Log(_zefDebugLevel, const char*) override { return kZEFSuccess; }
            ZEFResult LogFormatted(_zefDebugLevel, const char*, va_list) override { return kZEFSuccess; }
            std::string& ends;
        };

        ZEFResult QueryInterface(const _zefUID& iid, void** ppv) override {
            if (iid != IID_IZEFConsole) return Host::QueryInterface(iid, ppv);
            *ppv = static_cast<IZEFConsole*>(host::Make<Console>(ends).Detach());
            return kZEFSuccess;
        }
        ZEFResult CreateInstance(const _zefUID& id, IZEFUnknown* outer, const _zefUID& iid, void** ppv) override {
            if (id != ZEFCompID_CodecLogger) return Host::CreateInstance(id, outer, iid, ppv);
            *ppv = static_cast<ICodecErrorLogger*>(host::Make<Logger>(ends).Detach());
            return kZEFSuccess;
        }

        std::string ends;
    };
    const auto parts = host::Make<HostOfParts>();
    // An optional lets the object end on demand while the host, and the notes in it, are still
    // there to be read.
    std::optional<CCMUnknown> object(std::in_place);
    ASSERT_EQ(object->InitializeInstance(parts->Unknown()), kZEFSuccess);
    object.reset();
    // Each name appears once, so a part that leaked or was released in the wrong order would
    // change the text.
    EXPECT_EQ(parts->ends, "logger console ");
}

// A small integer is widened before its type is compared with the published one, and an
// enumeration has to match exactly. Reading converts nothing.
TEST_F(CMUnknown, NumbersAreWidenedOnTheWayInOnly) {
    Published object;
    // The signed -1 becomes 0xFFFFFFFF in the unsigned count, yet the int 5 further down is
    // refused for the same property.
    EXPECT_EQ(object.SetProperty<signed char>(kCount, -1), kCMSuccess);
    EXPECT_EQ(object.SetProperty(kGain, -3LL), kCMSuccess);
    EXPECT_EQ(object.SetProperty(kSpace, DF_ColorSpace_t::kRgb), kCMSuccess);
    EXPECT_EQ(object.SetProperty(kCount, 5), kCMWrongValueType);
    EXPECT_EQ(object.SetProperty(kCount, 5.0), kCMWrongValueType);
    // Refused although the types are equal: the value no longer counts as an unsigned char once it
    // has been widened.
    EXPECT_EQ(object.SetProperty<unsigned char>(kByte, 5), kCMWrongValueType);
    EXPECT_EQ(object.SetProperty(kSpace, DF_Resolution_t::kFull), kCMWrongValueType);
    EXPECT_EQ(object.SetProperty(kTestClass, 5), kCMUnknownParameter);
    EXPECT_EQ(object.count, 0xFFFFFFFF);
    EXPECT_EQ(object.space, DF_ColorSpace_t::kRgb);

    double value = 0;
    EXPECT_EQ(object.GetProperty(kGain, &value), kCMSuccess);
    EXPECT_EQ(object.GetProperty(kCount, &value), kCMWrongValueType);
    // A bare object has another class id, so it does not see the entries even while they are in
    // the map.
    EXPECT_EQ(CCMUnknown().GetProperty(kGain, &value), kCMUnknownParameter);
    // The key is unknown as well, so this code shows that the null pointer is checked first.
    EXPECT_EQ(object.GetProperty<double>(kTestClass, nullptr), kCMInvalidArgument);
    EXPECT_EQ(value, -3);
}

TEST_F(CMUnknown, OnlyProtectedPropertiesFreeze) {
    Published object;
    object.EnableReadOnlyInternal();
    EXPECT_EQ(object.SetProperty(kCount, 1u), kCMReadOnly);
    EXPECT_EQ(object.SetParameterInternal(kName, "a", 2), kCMReadOnly);
    EXPECT_EQ(object.SetProperty(kGain, 1.0), kCMSuccess);
    object.DisableReadOnlyInternal();
    EXPECT_EQ(object.SetProperty(kCount, 1u), kCMSuccess);
}

// Lengths passed in count the terminator. "tapes" with a length of 5 therefore comes back as
// "tape", and reading it needs room for 5; the length handed back is 4, without the terminator.
TEST_F(CMUnknown, AStringIsReadWholeOrNotAtAll) {
    Published object;
    EXPECT_EQ(object.SetParameterInternal(kTestClass, nullptr, 0), kCMUnknownParameter);
    // The literal has only two bytes, so the length must be refused before any text is read.
    EXPECT_EQ(object.SetParameterInternal(kName, "a", 257), kCMStringTooLong);
    EXPECT_EQ(object.SetParameterInternal(kName, "a", 0), kCMBadLength);
    EXPECT_EQ(object.SetParameterInternal(kName, nullptr, 1), kCMInvalidArgument);
    // The string calls treat a number as unknown instead of reporting a wrong type.
    EXPECT_EQ(object.SetParameterInternal(kCount, "a", 2), kCMUnknownParameter);

    char buffer[5] = "????";
    unsigned length = 0;
    EXPECT_EQ(object.GetParameterInternal(kName, buffer, &length), kCMBadLength);
    ASSERT_EQ(object.SetParameterInternal(kName, "tapes", 5), kCMSuccess);
    // Assigns the capacity and passes its address in one expression, since the call also writes
    // the length back.
    EXPECT_EQ(object.GetParameterInternal(kName, buffer, &(length = 4)), kCMBadLength);
    EXPECT_EQ(object.GetParameterInternal(kName, nullptr, &(length = 5)), kCMInvalidArgument);
    EXPECT_EQ(object.GetParameterInternal(kCount, buffer, &length), kCMUnknownParameter);
    // The refused reads must not have left part of a string behind.
    EXPECT_STREQ(buffer, "????");
    EXPECT_EQ(object.GetParameterInternal(kName, buffer, &length), kCMSuccess);
    EXPECT_STREQ(buffer, "tape");
    EXPECT_EQ(length, 4u);
}

TEST(CMMutex, ExcludesWhileLocked) {
    pthread_mutex_t mutex;
    ASSERT_TRUE(CMInitializeMutex(&mutex) && CMIsValidMutex(&mutex) && CMMutexLock(&mutex));
    // The calling thread itself holds the lock, so EBUSY also shows that the mutex is not
    // recursive.
    EXPECT_EQ(pthread_mutex_trylock(&mutex), EBUSY);
    // Unlocking has to come first, as destroying a locked mutex is undefined.
    EXPECT_TRUE(CMMutexUnlock(&mutex) && CMDeleteMutex(&mutex));
}

}  // namespace
}  // namespace quarn
