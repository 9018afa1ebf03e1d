#pragma once

#include "platform/printing/Printer.h"

#include <QString>
#include <QtGlobal>

// The blank forms a dating service hands its new members to fill in, each
// titled with the service's own name: the member information form (blank
// lines for the details the tab "Add Member" takes) and the questionnaire.
enum class PrintedForm { MemberInformation, Questionnaire };

// How many copies the text of a "Number of copies" box asks for: its
// leading number rounded to the nearest integer, a half going to the even
// neighbour; 0 when that number is 0 or less or rounds to 0.
qint64 RequestedCopies(const QString &copiesText);
// Why a text that asks for no copies prints nothing, for the user.
QString NoCopiesMessage(const QString &copiesText);

// Prints `copies` copies of `form` one after the other, titled with
// `serviceName` less the spaces at both ends. A member information form is
// one print job; a questionnaire is three jobs of one page each. The copies
// stop early when the printer has stopped, since nothing more could go out
// then, or when `progress`, told after each copy, says to stop (a count of
// copies typed with a zero too many runs for hours: the run is then
// cancelled); the caller ends the run. Returns the copies printed whole.
qint64 PrintForms(platform::Printer &printer, PrintedForm form, const QString &serviceName, qint64 copies,
                  const platform::PrintProgress &progress = {});
// What the user is told when a run of `asked` copies was called off after
// `printed` of them, once the run has ended: how many reached the printer,
// or that no PDF file was saved.
QString FormsCancelledMessage(PrintedForm form, const platform::Printer &printer, qint64 printed, qint64 asked);

// One copy each, titled with `serviceName` as it stands, in "MS Sans Serif"
// 10 (where the system lacks that font, its font substitution stands in).
// A title too wide for the paper is printed smaller, and on two lines when
// it is too wide even so. The questionnaire's first page has a line for
// the member's name below its title, so that a returned questionnaire can
// be keyed in for the right member.
void PrintMemberInformationForm(platform::Printer &printer, const QString &serviceName);
void PrintQuestionnaire(platform::Printer &printer, const QString &serviceName);
