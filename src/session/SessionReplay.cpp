#include "session/SessionReplay.h"

#include "window/URadivon.h"
#include "window/UMySpinEdit.h"

#include <rtl/Math.h>
#include <rtl/SysUtils.h>
#include <solver/Constants.h>

#include <QCoreApplication>

namespace {

QString Text(const std::string &s) { return QString::fromStdString(s); }

// The range "manuell" would read from the entry's text alone.
std::optional<long double> TypedRange(const std::string &text)
{
    long double v = 0;
    if (!rtl::TryTextToFloat(rtl::NormalizeNumberEntry(text), v))
        return std::nullopt;
    try {
        return rtl::fp::Mul(v, solver::kPicometresToMetres);
    } catch (const rtl::Exception &) {
        return std::nullopt;
    }
}

// Before a "manuell": the row its range was taken over from, when the
// text alone would give another range. Without the range's bits (a CSV
// file) the newest "automatisch" row showing that text stands for it.
void PrepareRange(model::Calculation &c, const TSessionEntry &e)
{
    c.ForgetTakenOverRange();
    if (e.command != model::TTrialCommand::Manual)
        return;
    if (e.xmax && TypedRange(e.rangeText) == e.xmax)
        return;
    const std::vector<model::TrialEntry> &log = c.Log().Entries();
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->rangeText != e.rangeText)
            continue;
        if (e.xmax ? it->xmax == *e.xmax : it->command == model::TTrialCommand::Automatic) {
            c.TakeOver(it->number);
            return;
        }
    }
}

model::CommandInput InputOf(const TSessionEntry &e)
{
    return {e.energyText, e.rangeText, e.psi0Text, e.dpsi0Text, e.steps};
}

} // namespace

void ReplayEntry(model::Calculation &c, const TSessionEntry &e)
{
    PrepareRange(c, e);
    c.SelectElement(e.z);
    if (e.command == model::TTrialCommand::Manual)
        c.Manual(InputOf(e));
    else
        c.Automatic(e.energyText);
}

QString ReplayProblem(const std::vector<TSessionEntry> &entries)
{
    model::Calculation scratch;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            ReplayEntry(scratch, entries[i]);
        } catch (const std::exception &) {
            return QCoreApplication::translate("SessionReplay", "Eintrag %1 (%2 eV) lässt sich nicht noch einmal rechnen")
                .arg(i + 1)
                .arg(Text(entries[i].energyText));
        }
    }
    return {};
}

TSession CaptureSession(const TForm1 &form)
{
    const model::Calculation &c = form.Model();
    TSession s;
    s.saved = QDateTime::currentDateTime();
    s.fields = {c.Element(),
                form.LabeledEdit4->Text(),
                form.LabeledEdit1->Text(),
                form.LabeledEdit2->Text(),
                form.LabeledEdit3->Text(),
                form.Steps()->Value(),
                form.RadioGroup1->ItemIndex() == 1,
                form.Wmax()->Value()};
    const long double top = static_cast<long double>(s.fields.wmax) / 100;
    s.fields.wmaxApplied = c.Window(model::TQuantity::Probability).yMax == top &&
                           c.Window(model::TQuantity::Psi).yMax == top;
    s.options = c.Options();
    for (const model::TrialEntry &e : c.Log().Entries())
        s.entries.push_back(SessionEntryOf(e));
    s.studies = c.Evaluation().ConvergenceStudy().Kept();
    return s;
}

void ReplayInWindow(TForm1 &form, const std::vector<TSessionEntry> &entries)
{
    if (entries.empty())
        return;
    model::Calculation &c = form.Model();
    for (std::size_t i = 0; i + 1 < entries.size(); ++i)
        ReplayEntry(c, entries[i]);
    // The last one as the student ran it: the fields, the element box and
    // the plots show its run, drawn with its title.
    const TSessionEntry &last = entries.back();
    PrepareRange(c, last);
    form.ComboBox1->SetItemIndex(last.z - 1);
    form.ComboBox1->SetText(form.ComboBox1->itemText(last.z - 1));
    form.ComboBox1Select(nullptr);
    form.LabeledEdit4->SetText(Text(last.energyText));
    if (last.command == model::TTrialCommand::Manual) {
        form.LabeledEdit1->SetText(Text(last.rangeText));
        form.LabeledEdit2->SetText(Text(last.psi0Text));
        form.LabeledEdit3->SetText(Text(last.dpsi0Text));
        form.Steps()->SetText(QString::number(last.steps));
        form.Button3Click(nullptr);
    } else {
        form.Button1Click(nullptr);
    }
    // "manuell" is only at hand once "automatisch" has been run.
    form.Panel1->Show();
}

void RestoreSession(TForm1 &form, const TSession &s)
{
    model::Calculation &c = form.Model();
    model::ViewOptions options = s.options;
    options.exactAllowed = c.Options().exactAllowed; // the school's, not the student's
    c.SetOptions(options);
    // The display first: "automatisch" sets Wmax for it, as it did.
    if (form.RadioGroup1->ItemIndex() != (s.fields.psiShown ? 1 : 0)) {
        form.RadioGroup1->SetItemIndex(s.fields.psiShown ? 1 : 0);
        form.RadioGroup1Click(nullptr);
    }
    ReplayInWindow(form, s.entries);
    // The Auswertung as the studies left it, on the log just made again.
    c.Evaluation().ConvergenceStudy().Restore(s.studies, c.Log().Entries());
    if (form.Wmax()->Value() != s.fields.wmax)
        form.Wmax()->SetValue(s.fields.wmax);
    if (s.fields.wmaxApplied)
        form.WmaxEditChange(nullptr);
    // What the fields showed, typed after the last run or taken over.
    form.ComboBox1->SetItemIndex(s.fields.z - 1);
    form.ComboBox1->SetText(form.ComboBox1->itemText(s.fields.z - 1));
    form.ComboBox1Select(nullptr);
    form.LabeledEdit4->SetText(s.fields.energy);
    form.LabeledEdit1->SetText(s.fields.range);
    form.LabeledEdit2->SetText(s.fields.psi0);
    form.LabeledEdit3->SetText(s.fields.dpsi0);
    form.Steps()->SetText(QString::number(s.fields.steps));
    // A range taken over from a row stands for that row's range to the
    // bit, as it did before, until it is edited.
    const std::optional<long double> typed = TypedRange(s.fields.range.toStdString());
    const std::vector<model::TrialEntry> &log = c.Log().Entries();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (Text(it->rangeText) == s.fields.range && typed != it->xmax) {
            c.TakeOver(it->number);
            form.ComboBox1Select(nullptr);
            break;
        }
}
