#include "framework/shell/UpdateNotice.h"

bool UpdateNotice::IsAnnouncement(const std::string& notice) { return notice.find("ood*") != std::string::npos; }

bool UpdateNotice::Field(const std::string& notice, int k, std::string& field)
{
    field.clear();
    std::size_t start = 0;
    for (int n = 0; n < k; ++n) {
        start = notice.find('*', start);
        if (start == std::string::npos) {
            return false;
        }
        ++start;
    }
    const std::size_t end = notice.find('*', start);
    field = notice.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

std::string UpdateNotice::Field(const std::string& notice, int k)
{
    std::string field;
    Field(notice, k, field);
    return field;
}

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string UpdateNotice::Clean(const std::string& notice)
{
    std::string out;
    out.reserve(notice.size() < MaxBytes ? notice.size() : MaxBytes + 4);
    for (std::size_t i = 0; i < notice.size() && out.size() <= MaxBytes + 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(notice[i]);
        if (c < 0x20 || c == 0x7F) {
            continue;
        }
        // U+0080 to U+009F, the second set of control characters, as UTF-8.
        if (c == 0xC2 && i + 1 < notice.size()) {
            const unsigned char next = static_cast<unsigned char>(notice[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                ++i;
                continue;
            }
        }
        out.push_back(static_cast<char>(c));
    }
    if (out.size() <= MaxBytes) {
        return out;
    }
    // A UTF-8 sequence is at most four bytes: back up over at most three continuation bytes to
    // the start of the one the cap would split. Text that is not UTF-8 is cut where it is.
    std::size_t cut = MaxBytes;
    for (int steps = 0; steps < 3 && cut > 0 && IsContinuation(out[cut]); ++steps) {
        --cut;
    }
    if (IsContinuation(out[cut])) {
        cut = MaxBytes;
    }
    out.resize(cut);
    return out;
}

bool UpdateNotice::IsNotice(const std::string& cleaned) { return !cleaned.empty() && cleaned != "0"; }

std::string UpdateNotice::LimitLines(const std::string& text)
{
    const std::string lineBreak = "<BR>";
    std::string out;
    int lines = 1;
    std::size_t from = 0;
    for (std::size_t at = text.find(lineBreak); at != std::string::npos; at = text.find(lineBreak, from)) {
        out += text.substr(from, at - from);
        out += ++lines <= MaxLines ? lineBreak : " ";
        from = at + lineBreak.size();
    }
    out += text.substr(from);
    return out;
}
