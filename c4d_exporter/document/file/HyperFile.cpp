// The header of a file and its single values.

#include "c4d_exporter/document/file/HyperFile.h"

#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/nodes/TransArray.h"

#include <pthread.h>

#include <cstdint>

namespace c4d
{
namespace
{
constexpr int32_t c_iMagic = FourCharacters("QC4D");
// Must stay above the last version with single lengths, or `SkipValue` would widen block lengths
// that are already right.
constexpr int32_t c_iWrittenVersion = 13000;

constexpr int32_t c_iOldDoubleMagic = FourCharacters("YC4D");
constexpr int32_t c_iOldSingleMagic = FourCharacters("XC4D");
constexpr std::array c_aOldMagics = {FourCharacters("6C4D"), FourCharacters("8C4D"),
                                     FourCharacters("AC4D"), c_iOldSingleMagic, c_iOldDoubleMagic};

/// Files of this kind are written with an old header that names no kind.
constexpr int32_t c_iBugReportIdent = FourCharacters("bugs");

/// What a level of a reader's recursion must leave of the stack: enough for the deepest work
/// that a single reader does, such as decoding a picture.
constexpr uintptr_t c_uStackReserve = 128 * 1024;

/// Used where the stack of the thread cannot be found.
constexpr int c_iMaxNesting = 2048;

/// The lowest address of the calling thread's stack, or 0 when it cannot be found.
uintptr_t FindStackBottom()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
    {
        return 0;
    }
    void* bottom = nullptr;
    size_t size = 0;
    const bool found = pthread_attr_getstack(&attributes, &bottom, &size) == 0;
    // The attributes hold memory of their own, so they are destroyed whether or not the stack was
    // found.
    pthread_attr_destroy(&attributes);
    return found ? reinterpret_cast<uintptr_t>(bottom) : 0;
}

/// Whether one more level of recursion fits, so that a file nested without end fails rather
/// than exhausts the stack, and a deep one that fits is read.
bool HasRoomForNesting(int nesting)
{
    // Every thread has its own stack, so the address is looked up once per thread and then kept.
    thread_local const uintptr_t bottom = FindStackBottom();
    const auto frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // A frame below the bottom is not on the stack that was found, and the subtraction further
    // down would wrap to a huge value. Counting levels takes over then.
    if (bottom == 0 || frame < bottom)
    {
        return nesting <= c_iMaxNesting;
    }
    // The stack grows downwards, so the difference is what is left of it: 200 KiB pass, 100 KiB do
    // not.
    return frame - bottom > c_uStackReserve;
}
} // namespace

HyperFile::Nesting::Nesting(HyperFile& file) : m_cFile(file)
{
    // The answer is dropped because the file itself fails; readers such as `ReadElements` notice
    // by `IsGood`.
    file.Require(HasRoomForNesting(++file.m_iNesting));
}

HyperFile::HyperFile(uint32_t loadFlags) : m_uLoadFlags(loadFlags) {}

HyperFile::~HyperFile() = default;

bool HyperFile::Open(int32_t ident, const FilePath& path, OpenMode mode)
{
    m_eMode = mode;
    m_eError = FileError::None;
    m_iLength = 0;
    // Both tables belong to a single file, so that the numbers for identities start at 1 again in
    // the next one.
    m_cTransArray = TransArray();
    m_mIdentityNumbers.clear();

    // The other modes of `BufferedFile` are turned down, `ReadShared` and `ReadDenyWrite`
    // included, although the stream would open those as `Read`.
    if (mode != OpenMode::Read && mode != OpenMode::Write)
    {
        return SetError(FileError::Usage);
    }
    if (!Check(m_cStream.Open(path, mode)))
    {
        return false;
    }
    const bool hasHeader = mode == OpenMode::Write ? WriteHeader(ident) : ReadHeader(ident);
    // A file too short for its header also ends as `Malformed`, since `SetError` replaces the
    // error kept here.
    return hasHeader || SetError(FileError::Malformed);
}

bool HyperFile::WriteHeader(int32_t ident)
{
    m_bSingleFloats = ident == c_iBugReportIdent;
    // The old header has no field for the size of a Float, so its magic alone tells `ReadHeader`
    // to expect singles. The zero stands where the ident is read.
    return m_bSingleFloats ? Put(c_iOldSingleMagic, int32_t(0))
                           : Put(c_iMagic, ident, c_iWrittenVersion, uint8_t(m_bSingleFloats));
}

bool HyperFile::ReadHeader(int32_t ident)
{
    // Taken once, as the base for `GetBytesLeft`. When writing it stays 0, so the checks of room
    // only make sense for reading.
    m_iLength = m_cStream.GetLength();
    int32_t magic = 0;
    int32_t storedIdent = 0;
    if (!Get(magic, storedIdent) || storedIdent != ident)
    {
        return false;
    }
    if (magic != c_iMagic)
    {
        // Of the old kinds only one stores doubles. An unknown magic passes through here too, but
        // fails in the next line.
        m_bSingleFloats = magic != c_iOldDoubleMagic;
        return std::ranges::count(c_aOldMagics, magic) > 0;
    }

    uint8_t singleFloats = 0;
    Get(m_iFileVersion, singleFloats);
    m_bSingleFloats = singleFloats != 0;
    return IsGood();
}

bool HyperFile::Close()
{
    return Check(m_cStream.Close());
}

bool HyperFile::SetError(FileError error)
{
    // The latest error wins here, while the stream keeps its first.
    m_eError = error;
    return m_cStream.SetError(error);
}

bool HyperFile::Check(bool succeeded)
{
    // Takes over the stream's error only while none is kept, so that a more exact one such as
    // `Malformed` survives later calls on the closed stream.
    if (!succeeded && IsGood())
    {
        m_eError = m_cStream.GetError();
    }
    return succeeded;
}

int64_t HyperFile::GetBytesLeft()
{
    // Answers 0 after a failure, which also ends loops that run while bytes are left, and never
    // less than 0.
    return IsGood() ? std::max<int64_t>(m_iLength - m_cStream.GetPosition(), 0) : 0;
}

bool HyperFile::RequireRoom(int64_t count, size_t bytesEach)
{
    // Dividing avoids the overflow that `count * bytesEach` could have. With 100 bytes left and 12
    // for each element, 8 are accepted and 9 fail the file. `bytesEach` must not be 0.
    return Require(count >= 0 && count <= GetBytesLeft() / static_cast<int64_t>(bytesEach));
}

uint64_t HyperFile::NumberIdentity(uint64_t identity)
{
    // An identity seen before keeps its first number, as `try_emplace` then ignores `next`: 700,
    // 900, 700 become 1, 2, 1. Identity 0 stays 0 and uses up no number.
    const uint64_t next = m_mIdentityNumbers.size() + 1;
    return identity == 0 ? 0 : m_mIdentityNumbers.try_emplace(identity, next).first->second;
}

bool HyperFile::WriteUInt8(uint8_t value)
{
    return PutCode(ValueCode::UInt8) && Put(value);
}

bool HyperFile::WriteInt32(int32_t value)
{
    return PutCode(ValueCode::Int32) && Put(value);
}

bool HyperFile::WriteUInt32(uint32_t value)
{
    return PutCode(ValueCode::UInt32) && Put(value);
}

bool HyperFile::WriteInt64(int64_t value)
{
    return PutCode(ValueCode::Int64) && Put(value);
}

bool HyperFile::WriteFloat(double value)
{
    return PutCode(ValueCode::Float) && PutFloat(value);
}

bool HyperFile::WriteBool(bool value)
{
    return PutCode(ValueCode::Bool) && Put(uint8_t(value));
}

bool HyperFile::WriteTime(const BaseTime& time)
{
    return PutCode(ValueCode::Time) && PutFloat(time.GetNumerator()) &&
           PutFloat(time.GetDenominator());
}

bool HyperFile::WriteVector(const Vector& vector)
{
    return PutCode(ValueCode::Vector) && PutVector(vector);
}

bool HyperFile::WriteMatrix(const Matrix& matrix)
{
    // `ReadMatrix` relies on this order, offset before axes, and `GetFixedSize` on the twelve
    // numbers.
    return PutCode(ValueCode::Matrix) && PutVector(matrix.m_cOffset) && PutVector(matrix.m_cX) &&
           PutVector(matrix.m_cY) && PutVector(matrix.m_cZ);
}

bool HyperFile::WriteString(const WideString& text)
{
    return PutCode(ValueCode::String) && PutText(text);
}

bool HyperFile::WriteFilePath(const FilePath& path)
{
    return PutCode(ValueCode::FilePath) && PutText(path.GetString());
}

bool HyperFile::WriteCount(size_t count)
{
    // Stored like any Int32, so that `ReadCount` can use `ReadInt32`; a count beyond INT32_MAX
    // fails the file rather than wrap.
    return PutCode(ValueCode::Int32) && PutLength(count);
}

bool HyperFile::PutLength(size_t length)
{
    return IsGood() &&
           (length <= INT32_MAX ? Put(static_cast<int32_t>(length)) : SetError(FileError::Write));
}

bool HyperFile::PutFloat(double value)
{
    return m_bSingleFloats ? Put(static_cast<float>(value)) : Put(value);
}

bool HyperFile::PutVector(const Vector& vector)
{
    return PutFloat(vector.x) && PutFloat(vector.y) && PutFloat(vector.z);
}

bool HyperFile::PutText(const WideString& text)
{
    std::u16string units;
    // Copying the units needs memory in proportion to the text, so running out becomes an error of
    // the file.
    if (!AnswerWithoutMemory(false,
                             [&]
                             {
                                 units = text.GetUnits();
                                 return true;
                             }))
    {
        return SetError(FileError::OutOfMemory);
    }
    // The units go out as raw bytes, past the byte order that `WriteNumber` applies, so they are
    // swapped here.
    std::ranges::transform(units, units.begin(), ReverseBytes<char16_t>);
    // The stored length counts bytes, not units: three units give 6.
    const size_t length = units.size() * sizeof(char16_t);
    return PutLength(length) && Check(m_cStream.Write(units.data(), length));
}

bool HyperFile::ReadValueHeader(ValueCode& code)
{
    return Check(m_cStream.Read(&code, sizeof(code)));
}

bool HyperFile::PeekValueHeader(ValueCode& code)
{
    // Going back to the remembered position lets the next reader find the code again; the stream
    // must be able to seek.
    const int64_t position = m_cStream.GetPosition();
    return ReadValueHeader(code) && Check(m_cStream.Seek(position, SeekMode::FromStart));
}

bool HyperFile::ExpectCode(ValueCode code)
{
    ValueCode stored = {};
    // A wrong code is used up and fails the whole file. Where several types may follow, call
    // `ReadValueHeader` or `PeekValueHeader` instead.
    return ReadValueHeader(stored) && Require(stored == code);
}

bool HyperFile::ReadUInt8(uint8_t& value)
{
    return ExpectCode(ValueCode::UInt8) && Get(value);
}

bool HyperFile::ReadInt32(int32_t& value)
{
    return ExpectCode(ValueCode::Int32) && Get(value);
}

bool HyperFile::ReadUInt32(uint32_t& value)
{
    return ExpectCode(ValueCode::UInt32) && Get(value);
}

bool HyperFile::ReadInt64(int64_t& value)
{
    return ExpectCode(ValueCode::Int64) && Get(value);
}

bool HyperFile::ReadFloat(double& value)
{
    return ExpectCode(ValueCode::Float) && GetFloat(value);
}

bool HyperFile::ReadFloat64(double& value)
{
    // Stored as a double even in a file whose other Floats are singles, so `GetFloat` would be
    // wrong here.
    return ExpectCode(ValueCode::Float64) && Get(value);
}

bool HyperFile::ReadBool(bool& value)
{
    uint8_t byte = 0;
    if (ExpectCode(ValueCode::Bool) && Get(byte))
    {
        value = byte != 0;
    }
    return IsGood();
}

bool HyperFile::ReadTime(BaseTime& time)
{
    double numerator = 0.0;
    double denominator = 0.0;
    if (ExpectCode(ValueCode::Time) && GetFloat(numerator) && GetFloat(denominator))
    {
        // Reached only when both numbers came, so a failure leaves the caller's time as it was.
        time = BaseTime::FromFraction(numerator, denominator);
    }
    return IsGood();
}

bool HyperFile::ReadVector(Vector& vector)
{
    return ExpectCode(ValueCode::Vector) && GetVector(vector);
}

bool HyperFile::ReadMatrix(Matrix& matrix)
{
    return ExpectCode(ValueCode::Matrix) && GetVector(matrix.m_cOffset) && GetVector(matrix.m_cX) &&
           GetVector(matrix.m_cY) && GetVector(matrix.m_cZ);
}

bool HyperFile::ReadString(WideString& text)
{
    return GetText(ValueCode::String, text);
}

bool HyperFile::ReadFilePath(FilePath& path)
{
    WideString text;
    if (GetText(ValueCode::FilePath, text))
    {
        path.SetString(text);
    }
    return IsGood();
}

bool HyperFile::ReadCount(size_t& count, size_t bytesEach)
{
    int32_t stored = 0;
    // Refuses a count the rest of the file cannot hold, before a caller allocates for it. A
    // failure gives 0, so loops over the count do nothing.
    count = ReadInt32(stored) && RequireRoom(stored, bytesEach) ? stored : 0;
    return IsGood();
}

bool HyperFile::GetLength(ValueCode code, size_t& length)
{
    int64_t stored = 0;
    // Only LongMemory has a length of 64 bits; the others store 32.
    if (int32_t narrow = 0; code == ValueCode::LongMemory)
    {
        Get(stored);
    }
    else if (Get(narrow))
    {
        stored = narrow;
    }
    // Negative lengths and those beyond the end of the file fail it, so callers may allocate by
    // the result.
    length = RequireRoom(stored, 1) ? stored : 0;
    return IsGood();
}

bool HyperFile::GetFloat(double& value)
{
    if (!m_bSingleFloats)
    {
        return Get(value);
    }
    if (float single = 0.0f; Get(single))
    {
        value = single;
    }
    return IsGood();
}

bool HyperFile::GetVector(Vector& vector)
{
    return GetFloat(vector.x) && GetFloat(vector.y) && GetFloat(vector.z);
}

bool HyperFile::GetText(ValueCode code, WideString& text)
{
    size_t length = 0;
    if (!ExpectCode(code) || !GetLength(code, length))
    {
        return false;
    }

    std::u16string units;
    // An odd length leaves a byte that fits no unit: 7 bytes give 3 units, and the last one is
    // skipped so that the next value is found.
    if (Allocate(units, length / sizeof(char16_t)) &&
        Check(m_cStream.Read(units.data(), units.size() * sizeof(char16_t))) &&
        SkipBytes(length % sizeof(char16_t)))
    {
        std::ranges::transform(units, units.begin(), ReverseBytes<char16_t>);
        text = WideString(std::move(units));
    }
    return IsGood();
}
} // namespace c4d
