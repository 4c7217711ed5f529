// Keeps the warnings that Qt gives while it lives, to tell whether a window asked Qt for something
// that it could not do.
#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <vector>

namespace kep {

class QtWarnings {
public:
    QtWarnings() : m_previous{qInstallMessageHandler(&Keep)} { Kept().clear(); }
    ~QtWarnings() { qInstallMessageHandler(m_previous); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    const std::vector<std::string>& Given() const { return Kept(); }

private:
    static std::vector<std::string>& Kept() {
        static std::vector<std::string> warnings;
        return warnings;
    }
    static void Keep(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            Kept().push_back(text.toStdString());
    }

    QtMessageHandler m_previous;
};

}  // namespace kep
