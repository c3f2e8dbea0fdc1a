// The computer sections of the HTML and the text report: each reads one part
// of a computer's inventory and answers its text (table rows or lines) for
// the computer frame. None raises: a failure ends the section with what it
// has built, or with a braces text such as "{Computer is inaccessible}".
#pragma once

#include "reporter/contents/block.h"

#include <functional>

namespace reporter {
class Engine;
}

namespace reporter::contents {

struct SectionContext {
  Engine& engine;
  const CVR_HTML* html;
};

// The computer name is the frame's own variable: the registry sections give
// it its leading "\\" as they connect, and the sections after them see it so.
QString OutputComputer_GeneralInfo(const SectionContext& c, QString& computerName);
QString OutputComputer_Services(const SectionContext& c, QString& computerName);
QString OutputComputer_Devices(const SectionContext& c, QString& computerName);
QString OutputComputer_Shares(const SectionContext& c, QString& computerName);
QString OutputComputer_Printers(const SectionContext& c, QString& computerName);
QString OutputComputer_Tasks(const SectionContext& c, QString& computerName);
QString OutputComputer_Drives(const SectionContext& c, QString& computerName);
QString OutputComputer_Software(const SectionContext& c, QString& computerName);
QString OutputComputer_NetDevices(const SectionContext& c, QString& computerName);
QString OutputComputer_StartupPrograms(const SectionContext& c, QString& computerName);

// What the sections share: the section heading (HTML: the green title row,
// htmlClose after the title; text: the line), and the running of a section
// body that ends at its first error with the text built so far.
void sectionHeading(Block& b, const char* title, const QString& htmlClose, const QString& textLine);
QString runSection(const SectionContext& c, const std::function<void(Block&)>& body);

}  // namespace reporter::contents
