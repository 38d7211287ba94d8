// The window as a student uses it: open a page, choose, type, press, read.
// GUI tests go through here rather than through TForm1's fields.
#pragma once

#include "LogPageDriver.h"

#include <window/URadivon.h>
#include <plots/UFunction.h>
#include <window/UMySpinEdit.h>
#include <window/EnergyTurning.h>

#include <model/Calculation.h>

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

class TWindowDriver {
public:
    // The fields a student types into; None stands for any other control.
    enum class Field { None, Energy, Range, Psi0, Dpsi0, Steps, Wmax };

    // The pages with a "beenden" button.
    enum class Page { Theory, Calculator, Licence };

    explicit TWindowDriver(TForm1 &form) : F(form) {}

    void OpenTheory() { F.PageControl1->SetActivePage(F.TabSheet1); }
    void OpenCalculator() { F.PageControl1->SetActivePage(F.TabSheet2); }
    void OpenLog() { F.PageControl1->SetActivePage(F.TabSheet4); }
    void OpenLicence() { F.PageControl1->SetActivePage(F.TabSheet3); }
    void OpenEvaluation() { F.PageControl1->SetActivePage(F.TabSheet5); }
    bool CalculatorOpen() const { return F.PageControl1->ActivePage() == F.TabSheet2; }
    void ClickQuit(Page on)
    {
        (on == Page::Theory ? F.Button2 : on == Page::Calculator ? F.Button4 : F.Button5)->click();
    }

    // Element by its place in the list (0: "H"): index, text, then the handler.
    void ChooseElement(int index)
    {
        F.ComboBox1->SetItemIndex(index);
        F.ComboBox1->SetText(F.ComboBox1->itemText(index));
        F.ComboBox1Select(F.ComboBox1);
    }
    // As picking it from the list does: through the box's own signal.
    void PickElement(int index)
    {
        F.ComboBox1->setCurrentIndex(index);
        emit F.ComboBox1->activated(index);
    }
    void TypeElementName(const QString &text) { F.ComboBox1->SetText(text); }
    QString ElementName() const { return F.ComboBox1->Text(); }
    int NuclearCharge() const { return F.NuclearCharge(); }
    QString ListedElement(int index) const { return F.ComboBox1->itemText(index); }
    int ElementIndex() const { return F.ComboBox1->ItemIndex(); } // -1 until one is chosen
    int Mode() const { return F.RadioGroup1->ItemIndex(); }

    // 0: W(r), 1: Psi(r); takes effect with the next command.
    void ChooseMode(int mode) { F.RadioGroup1->SetItemIndex(mode); }
    void SwitchMode(int mode)
    {
        F.RadioGroup1->SetItemIndex(mode);
        F.RadioGroup1Click(F.RadioGroup1);
    }

    void TypeEnergy(const QString &text) { F.LabeledEdit4->SetText(text); }
    void TypeRange(const QString &text) { F.LabeledEdit1->SetText(text); }
    void TypePsi0(const QString &text) { F.LabeledEdit2->SetText(text); }
    void TypeDpsi0(const QString &text) { F.LabeledEdit3->SetText(text); }
    void SetSteps(int steps) { F.Steps()->SetValue(steps); }
    void SetWmax(int percent) { F.Wmax()->SetValue(percent); }
    // Text as it stands, for any field; for the spin edits, unchecked.
    void TypeInto(Field field, const QString &text)
    {
        switch (field) {
        case Field::Steps: F.Steps()->SetText(text); break;
        case Field::Wmax: F.Wmax()->SetText(text); break;
        default: Edit(field)->SetText(text);
        }
    }
    // Select all and type key by key; the focus stays where it is.
    void TypeKeys(Field field, const QString &text)
    {
        QLineEdit *w = KeyTarget(field);
        w->selectAll();
        QTest::keyClicks(w, text);
    }
    // The same after moving the focus there, as at the keyboard.
    void KeyInto(Field field, const QString &text)
    {
        Focus(field);
        TypeKeys(field, text);
    }
    void PressKey(Field field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(KeyTarget(field), key, modifiers);
    }
    // The arrow above a spin edit's text.
    void ClickUp(Field spin)
    {
        QTest::mouseClick((spin == Field::Wmax ? F.Wmax() : F.Steps())->UpButton(), Qt::LeftButton);
    }
    void MouseClickInto(Field field) { QTest::mouseClick(KeyTarget(field), Qt::LeftButton); }
    void Focus(Field field) { KeyTarget(field)->setFocus(); }
    // Away from every field, onto "beenden".
    void FocusElsewhere() { F.Button4->setFocus(); }
    // The widget that takes the field's keys, for events QTest has no call for.
    QLineEdit *KeyTarget(Field field) const
    {
        switch (field) {
        case Field::Steps: return F.Steps()->Editor();
        case Field::Wmax: return F.Wmax()->Editor();
        default: return Edit(field);
        }
    }
    Field FocusedField() const
    {
        for (Field f : {Field::Energy, Field::Range, Field::Psi0, Field::Dpsi0, Field::Steps, Field::Wmax})
            if (QApplication::focusWidget() == KeyTarget(f))
                return f;
        return Field::None;
    }

    void PressAutomatic() { F.Button1Click(F.Button1); }
    void PressManual() { F.Button3Click(F.Button3); }
    // Through the buttons themselves rather than their handlers.
    void ClickAutomatic() { F.Button1->click(); }
    void ClickManual() { F.Button3->click(); }
    void MouseClickAutomatic() { QTest::mouseClick(F.Button1, Qt::LeftButton); }
    void MouseClickManual() { QTest::mouseClick(F.Button3, Qt::LeftButton); }
    void MouseClickMode(int mode) { QTest::mouseClick(F.RadioGroup1->Button(mode), Qt::LeftButton); }

    QString Energy() const { return F.LabeledEdit4->Text(); }
    QString Range() const { return F.LabeledEdit1->Text(); }
    QString Psi0() const { return F.LabeledEdit2->Text(); }
    QString Dpsi0() const { return F.LabeledEdit3->Text(); }
    int Steps() const { return F.Steps()->Value(); }
    QString FieldText(Field field) const
    {
        switch (field) {
        case Field::Steps: return F.Steps()->Text();
        case Field::Wmax: return F.Wmax()->Text();
        default: return Edit(field)->Text();
        }
    }
    QString WmaxText() const { return F.Wmax()->Text(); }
    // The readout beside the commands while the energy is turned.
    QString Readout() const { return F.Readout()->text(); }
    bool ReadoutShown() const { return F.Readout()->isVisible(); }
    QString ReadoutAnnounced() const { return F.Readout()->accessibleDescription(); }
    bool Turning() const;
    // The mouse wheel over a field or a plot, in notches (+: away from the user).
    void Wheel(QWidget *over, int notches)
    {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
    }
    QWidget *EnergyField() const { return F.LabeledEdit4; }

    // The panel with range, start values and "manuell".
    bool PanelShown() const { return F.Panel1->Visible(); }

    // What the plots show; tests may also preset a sample to see a run write it.
    TFunction &WPlot() const { return *F.Probability(); }
    TFunction &PsiPlot() const { return *F.Psi(); }
    vcl::TImage &TheoryPicture() const { return *F.TextImage; }
    const model::Calculation &Model() const { return F.Model(); }

    // The page "Protokoll"; OpenLog shows it.
    TLogPageDriver Log() const { return TLogPageDriver(F); }

private:
    vcl::TLabeledEdit *Edit(Field field) const
    {
        switch (field) {
        case Field::Energy: return F.LabeledEdit4;
        case Field::Range: return F.LabeledEdit1;
        case Field::Psi0: return F.LabeledEdit2;
        case Field::Dpsi0: return F.LabeledEdit3;
        default: return nullptr;
        }
    }

    TForm1 &F;
};

inline bool TWindowDriver::Turning() const { return F.EnergyTurning()->Turning(); }
