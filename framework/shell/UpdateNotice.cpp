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
