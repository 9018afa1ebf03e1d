#include "corvana/mainwindow/frmSearch.h"

#include "corvana/mainwindow/FormBuilder.h"
#include "corvana/mainwindow/ProgramState.h"
#include "platform/Centring.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace {

const ControlSpec SearchControls[] = {
    {"Frame1", ControlKind::Frame, nullptr, 120, 150, 3225, 1155, ""},
    {"txtSearch", ControlKind::TextBox, "Frame1", 210, 360, 2535, 345, ""},
    {"chkGlobal", ControlKind::CheckBox, "Frame1", 210, 810, 1095, 285, "Global"},
    {"cmdOK", ControlKind::Button, nullptr, 3510, 240, 945, 345, "OK"},
    {"cmdCancel", ControlKind::Button, nullptr, 3510, 630, 945, 345, "Cancel"},
};

constexpr int SearchWidth = 4515;
constexpr int SearchHeight = 1410;

} // namespace

frmSearch::frmSearch(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_form(new FormBuilder(this))
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    setModal(true);
    QFont designFont = font();
    designFont.setPointSizeF(8.25);
    setFont(designFont);
    m_form->buildAll(SearchControls);
    setFixedSize(platform::twipsToPixels(SearchWidth), platform::twipsToPixels(SearchHeight));

    // A search text may be as long as the user likes.
    m_form->control<QLineEdit>(QStringLiteral("txtSearch"))->setMaxLength(std::numeric_limits<int>::max());
    auto *ok = m_form->control<QPushButton>(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &frmSearch::cmdOK_Click);
    // Esc reaches QDialog::reject as well, which is all Cancel does.
    connect(m_form->control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this,
            &QDialog::reject);

    Form_Load();
}

frmSearch::~frmSearch() = default;

void frmSearch::Form_Load()
{
    platform::CenterForm(this);
    m_form->control<QCheckBox>(QStringLiteral("chkGlobal"))->setChecked(true);
    m_form->control(QStringLiteral("txtSearch"))->setFocus();
}

void frmSearch::cmdOK_Click()
{
    ProgramState &state = programState();
    state.SearchText = m_form->control<QLineEdit>(QStringLiteral("txtSearch"))->text();
    state.SearchGlobal = m_form->control<QCheckBox>(QStringLiteral("chkGlobal"))->isChecked();
    accept();
}
