// The calculator page as a student uses it: choose, type, press, read.
// GUI tests go through here rather than through TForm1's fields.
#pragma once

#include <URadivon.h>
#include <UMySpinEdit.h>

#include <QString>

class TWindowDriver {
public:
    explicit TWindowDriver(TForm1 &form) : F(form) {}

    // Element by its place in the list (0: "H"), as selecting it does.
    void ChooseElement(int index)
    {
        F.ComboBox1->SetItemIndex(index);
        F.ComboBox1->SetText(F.ComboBox1->itemText(index));
        F.ComboBox1Select(F.ComboBox1);
    }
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

    void PressAutomatic() { F.Button1Click(F.Button1); }
    void PressManual() { F.Button3Click(F.Button3); }

    QString Energy() const { return F.LabeledEdit4->Text(); }
    QString Range() const { return F.LabeledEdit1->Text(); }
    QString Psi0() const { return F.LabeledEdit2->Text(); }
    QString Dpsi0() const { return F.LabeledEdit3->Text(); }
    int Steps() const { return F.Steps()->Value(); }

private:
    TForm1 &F;
};
