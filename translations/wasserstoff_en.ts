<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>ConvergencePlot</name>
    <message>
        <source>|E(N) - E exakt| in eV über der Schrittzahl N</source>
        <translation>|E(N) - E exact| in eV over the number of steps N</translation>
    </message>
    <message>
        <source>Keine Werte.</source>
        <translation>No values.</translation>
    </message>
    <message>
        <source>Steigung -1</source>
        <translation>slope -1</translation>
    </message>
    <message>
        <source>Fehler |E(N) - E exakt| über N, doppelt logarithmisch, mit einer Hilfslinie der Steigung -1.</source>
        <translation>Error |E(N) - E exact| over N, log-log, with a guide line of slope -1.</translation>
    </message>
    <message>
        <source>keine Werte</source>
        <translation>no values</translation>
    </message>
</context>
<context>
    <name>ElementComparison</name>
    <message>
        <source>Vergleich der Elemente</source>
        <translation>Elements compared</translation>
    </message>
    <message>
        <source>eingegrenzt, E / Z²</source>
        <translation>bracketed, E / Z²</translation>
    </message>
    <message>
        <source>exakt: -Ry / n²</source>
        <translation>exact: -Ry / n²</translation>
    </message>
    <message>
        <source>Noch nichts versucht.</source>
        <translation>Nothing tried yet.</translation>
    </message>
    <message>
        <source>Vergleich der Elemente: die eingegrenzten Eigenwerte jedes Elements, geteilt durch Z².</source>
        <translation>Elements compared: the bracketed eigenvalues of each element, divided by Z².</translation>
    </message>
    <message>
        <source>Achse von %1 bis 0 eV.</source>
        <translation>Axis from %1 to 0 eV.</translation>
    </message>
    <message>
        <source>%1 zwischen %2 und %3 eV</source>
        <translation>%1 between %2 and %3 eV</translation>
    </message>
    <message>
        <source>noch kein Eigenwert eingegrenzt</source>
        <translation>no eigenvalue bracketed yet</translation>
    </message>
    <message>
        <source> (unterhalb der Achse)</source>
        <translation> (below the axis)</translation>
    </message>
    <message>
        <source>Exakt, -Ry / n²: </source>
        <translation>Exact, -Ry / n²: </translation>
    </message>
</context>
<context>
    <name>EnergyLadder</name>
    <message>
        <source>Energieleiter: </source>
        <translation>Energy ladder: </translation>
    </message>
    <message>
        <source>Psi am Ende +</source>
        <translation>Psi at end +</translation>
    </message>
    <message>
        <source>Psi am Ende -</source>
        <translation>Psi at end -</translation>
    </message>
    <message>
        <source>eingegrenzt</source>
        <translation>bracketed</translation>
    </message>
    <message>
        <source>exakt</source>
        <translation>exact</translation>
    </message>
    <message>
        <source>Noch keine Energie unter 0 eV versucht.</source>
        <translation>No energy below 0 eV tried yet.</translation>
    </message>
    <message>
        <source>Energieleiter für %1.</source>
        <translation>Energy ladder for %1.</translation>
    </message>
    <message>
        <source>Achse von %1 bis 0 eV.</source>
        <translation>Axis from %1 to 0 eV.</translation>
    </message>
    <message>
        <source>%1 eV (Psi am Ende %2)</source>
        <translation>%1 eV (Psi at end %2)</translation>
    </message>
    <message>
        <source>Versuchte Energien: </source>
        <translation>Tried: </translation>
    </message>
    <message>
        <source>Noch kein Eigenwert eingegrenzt.</source>
        <translation>No eigenvalue bracketed yet.</translation>
    </message>
    <message>
        <source>%1 zwischen %2 und %3 eV</source>
        <translation>%1 between %2 and %3 eV</translation>
    </message>
    <message>
        <source>Eingegrenzt: </source>
        <translation>Bracketed: </translation>
    </message>
    <message>
        <source> (unterhalb der Achse)</source>
        <translation> (below the axis)</translation>
    </message>
    <message>
        <source>Exakte Niveaus: </source>
        <translation>Exact levels: </translation>
    </message>
</context>
<context>
    <name>LogCsv</name>
    <message>
        <source>die Datei ist zu groß für ein Protokoll</source>
        <translation>the file is too large for a log</translation>
    </message>
    <message>
        <source>die Datei ist kein Text</source>
        <translation>the file is not text</translation>
    </message>
    <message>
        <source>die Datei ist leer</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>die erste Zeile ist nicht die Überschrift eines Protokolls</source>
        <translation>the first line is not the heading of a log</translation>
    </message>
    <message>
        <source>Zeile %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>mehr als %1 Einträge</source>
        <translation>more than %1 entries</translation>
    </message>
    <message>
        <source> ist abgeschnitten</source>
        <translation> is cut off</translation>
    </message>
    <message>
        <source> hat %1 statt %2 Felder</source>
        <translation> has %1 fields instead of %2</translation>
    </message>
    <message>
        <source>: „%1“ ist keine Nummer</source>
        <translation>: “%1” is not a number</translation>
    </message>
    <message>
        <source>: unbekannter Befehl „%1“</source>
        <translation>: unknown command “%1”</translation>
    </message>
    <message>
        <source>: unbekanntes Element „%1“</source>
        <translation>: unknown element “%1”</translation>
    </message>
    <message>
        <source>: die Schrittzahl „%1“ ist keine Zahl</source>
        <translation>: the number of steps “%1” is not a number</translation>
    </message>
    <message>
        <source>das Ende des Protokolls fehlt, die Datei ist abgeschnitten</source>
        <translation>the end of the log is missing, the file is cut off</translation>
    </message>
    <message>
        <source>das Protokoll hat keine Einträge</source>
        <translation>the log has no entries</translation>
    </message>
    <message>
        <source>Zeile %1: die Nummer %2 passt nicht zu den anderen</source>
        <translation>line %1: the number %2 does not fit the others</translation>
    </message>
</context>
<context>
    <name>PlotDescription</name>
    <message>
        <source>Kein Maximum.</source>
        <translation>No peak.</translation>
    </message>
    <message>
        <source>1 Maximum: %1.</source>
        <translation>1 peak: %1.</translation>
    </message>
    <message>
        <source>%1 Maxima: %2.</source>
        <translation>%1 peaks: %2.</translation>
    </message>
    <message>
        <source>%1 Maxima, die ersten %2: %3.</source>
        <translation>%1 peaks, the first %2: %3.</translation>
    </message>
    <message>
        <source>Diagramm Psi(r)</source>
        <translation>Plot Psi(r)</translation>
    </message>
    <message>
        <source>Diagramm W(r)</source>
        <translation>Plot W(r)</translation>
    </message>
    <message>
        <source>Noch nichts gezeichnet.</source>
        <translation>Nothing drawn yet.</translation>
    </message>
    <message>
        <source>Die Rechnung ist nicht ausgewertet.</source>
        <translation>The run is not analysed.</translation>
    </message>
    <message>
        <source>Noch keine Rechnung.</source>
        <translation>No run yet.</translation>
    </message>
    <message>
        <source>r von 0 bis %1 pm.</source>
        <translation>r from 0 to %1 pm.</translation>
    </message>
    <message numerus="yes">
        <source>%n Knoten.</source>
        <translation>
            <numerusform>%n node.</numerusform>
            <numerusform>%n nodes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Die Kurve %1.</source>
        <translation>The curve %1.</translation>
    </message>
    <message>
        <source>1 frühere Kurve ist grau dahinter gezeichnet.</source>
        <translation>1 earlier curve is drawn in grey behind it.</translation>
    </message>
    <message>
        <source>%1 frühere Kurven sind grau dahinter gezeichnet.</source>
        <translation>%1 earlier curves are drawn in grey behind it.</translation>
    </message>
    <message>
        <source>Die exakte Kurve ist eingezeichnet.</source>
        <translation>The exact curve is drawn in.</translation>
    </message>
</context>
<context>
    <name>SaveFileName</name>
    <message>
        <source>Überschreiben?</source>
        <translation>Overwrite?</translation>
    </message>
</context>
<context>
    <name>SessionFile</name>
    <message>
        <source>%1: „%2“ fehlt oder ist falsch</source>
        <translation>%1: “%2” is missing or wrong</translation>
    </message>
    <message>
        <source>%1: „%2“ liegt nicht zwischen %3 und %4</source>
        <translation>%1: “%2” is not between %3 and %4</translation>
    </message>
    <message>
        <source>kein Element %1</source>
        <translation>no element %1</translation>
    </message>
    <message>
        <source>die Energie „%1“ ist keine Zahl</source>
        <translation>the energy “%1” is not a number</translation>
    </message>
    <message>
        <source>die Schrittzahl %1 liegt nicht zwischen 1 und 1000000</source>
        <translation>the number of steps %1 is not between 1 and 1000000</translation>
    </message>
    <message>
        <source>%1 „%2“ ist keine Zahl</source>
        <translation>%1 “%2” is not a number</translation>
    </message>
    <message>
        <source>kein lesbares JSON ab Zeichen %1: %2</source>
        <translation>no readable JSON from character %1: %2</translation>
    </message>
    <message>
        <source>kein JSON-Objekt</source>
        <translation>no JSON object</translation>
    </message>
    <message>
        <source>ohne gültige Versionsnummer</source>
        <translation>without a valid version number</translation>
    </message>
    <message>
        <source>Format %1, dieses Programm kennt nur bis %2</source>
        <translation>format %1, this program knows only up to %2</translation>
    </message>
    <message>
        <source>Sitzung</source>
        <translation>session</translation>
    </message>
    <message>
        <source>„gespeichert“ ist kein Zeitpunkt</source>
        <translation>“gespeichert” is not a point in time</translation>
    </message>
    <message>
        <source>Felder</source>
        <translation>fields</translation>
    </message>
    <message>
        <source>Felder: „anzeige“ ist weder W noch Psi</source>
        <translation>fields: “anzeige” is neither W nor Psi</translation>
    </message>
    <message>
        <source>Ansicht</source>
        <translation>view</translation>
    </message>
    <message>
        <source>%1 Einträge, höchstens %2 werden gelesen</source>
        <translation>%1 entries, at most %2 are read</translation>
    </message>
    <message>
        <source>Eintrag %1</source>
        <translation>entry %1</translation>
    </message>
    <message>
        <source>: kein Objekt</source>
        <translation>: not an object</translation>
    </message>
    <message>
        <source>: unbekannter Befehl „%1“</source>
        <translation>: unknown command “%1”</translation>
    </message>
    <message>
        <source>: „xmax“ ist keine Zahl</source>
        <translation>: “xmax” is not a number</translation>
    </message>
    <message>
        <source>%1 %2, zuletzt am %3 um %4</source>
        <translation>%1 %2, last on %3 at %4</translation>
    </message>
    <message>
        <source>Versuch</source>
        <translation>try</translation>
    </message>
    <message>
        <source>Versuche</source>
        <translation>tries</translation>
    </message>
    <message>
        <source>%1: „%2“ ist keine Zahl</source>
        <translation>%1: “%2” is not a number</translation>
    </message>
    <message>
        <source>%1: „%2“ ist keine Dauer</source>
        <translation>%1: “%2” is not a duration</translation>
    </message>
    <message>
        <source>%1: %2 Zeilen, höchstens %3</source>
        <translation>%1: %2 rows, at most %3</translation>
    </message>
    <message>
        <source>%1, Zeile %2</source>
        <translation>%1, row %2</translation>
    </message>
    <message>
        <source>%1 Studien, höchstens %2 werden gelesen</source>
        <translation>%1 studies, at most %2 are read</translation>
    </message>
    <message>
        <source>Studie %1</source>
        <translation>study %1</translation>
    </message>
</context>
<context>
    <name>SessionKeeper</name>
    <message>
        <source>die Datei ist zu groß</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>Die Sitzung kann nicht gesichert werden; das Protokoll bleibt, solange das Programm läuft. %1</source>
        <translation>The session cannot be saved; the log stays as long as the program runs. %1</translation>
    </message>
    <message>
        <source>Die gespeicherte Sitzung „%1“ kann nicht gelesen werden: %2. Das Programm beginnt neu.</source>
        <translation>The saved session “%1” cannot be read: %2. The program starts afresh.</translation>
    </message>
    <message>
        <source>Sie bleibt, wie sie ist.</source>
        <translation>It stays as it is.</translation>
    </message>
    <message>
        <source>Sie bleibt als „%1“ erhalten.</source>
        <translation>It is kept as “%1”.</translation>
    </message>
    <message>
        <source>Die gespeicherte Sitzung „%1“ stammt von einer neueren Version des Programms (%2) und kann nicht fortgesetzt werden. %3 Das Programm beginnt neu.</source>
        <translation>The saved session “%1” comes from a newer version of the program (%2) and cannot be continued. %3 The program starts afresh.</translation>
    </message>
    <message>
        <source>Die gespeicherte Sitzung „%1“ ist beschädigt (%2) und kann nicht fortgesetzt werden. %3 Das Programm beginnt neu.</source>
        <translation>The saved session “%1” is damaged (%2) and cannot be continued. %3 The program starts afresh.</translation>
    </message>
    <message>
        <source>Die letzte Sitzung fortsetzen? (%1)</source>
        <translation>Continue the last session? (%1)</translation>
    </message>
    <message>
        <source>Fortsetzen</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Neu beginnen</source>
        <translation>Start afresh</translation>
    </message>
    <message>
        <source>Protokoll öffnen</source>
        <translation>Open log</translation>
    </message>
    <message>
        <source>Protokoll (*.csv)</source>
        <translation>Log (*.csv)</translation>
    </message>
    <message>
        <source>Alle Dateien (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Die Datei „%1“ kann nicht gelesen werden: %2. Das Protokoll bleibt, wie es ist.</source>
        <translation>The file “%1” cannot be read: %2. The log stays as it is.</translation>
    </message>
    <message>
        <source>die Datei ist zu groß für ein Protokoll</source>
        <translation>the file is too large for a log</translation>
    </message>
    <message>
        <source>Die Datei „%1“ ist kein Protokoll dieses Programms: %2. Das Protokoll bleibt, wie es ist.</source>
        <translation>The file “%1” is not a log of this program: %2. The log stays as it is.</translation>
    </message>
    <message>
        <source>Das Protokoll hat schon %1 %2. Sollen die Einträge aus „%3“ (%4) es ersetzen oder angehängt werden?</source>
        <translation>The log already has %1 %2. Should the entries from “%3” (%4) replace it or be appended?</translation>
    </message>
    <message>
        <source>Eintrag</source>
        <translation>entry</translation>
    </message>
    <message>
        <source>Einträge</source>
        <translation>entries</translation>
    </message>
    <message>
        <source>Ersetzen</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Anhängen</source>
        <translation>Append</translation>
    </message>
</context>
<context>
    <name>SessionReplay</name>
    <message>
        <source>Eintrag %1 (%2 eV) lässt sich nicht noch einmal rechnen</source>
        <translation>entry %1 (%2 eV) cannot be calculated again</translation>
    </message>
</context>
<context>
    <name>SpeakableText</name>
    <message>
        <source>Psi zwei Strich</source>
        <translation>Psi double prime</translation>
    </message>
    <message>
        <source>Psi Strich</source>
        <translation>Psi prime</translation>
    </message>
    <message>
        <source>\1 von \2</source>
        <translation>\1 of \2</translation>
    </message>
    <message>
        <source> Quadrat</source>
        <translation> squared</translation>
    </message>
    <message>
        <source> hoch 3</source>
        <translation> cubed</translation>
    </message>
    <message>
        <source> hoch </source>
        <translation> to the power </translation>
    </message>
    <message>
        <source> mal </source>
        <translation> times </translation>
    </message>
    <message>
        <source> durch </source>
        <translation> over </translation>
    </message>
</context>
<context>
    <name>TAccessibility</name>
    <message>
        <source> erhöhen</source>
        <translation> up</translation>
    </message>
    <message>
        <source> verringern</source>
        <translation> down</translation>
    </message>
    <message>
        <source>1 Zeile.</source>
        <translation>1 row.</translation>
    </message>
    <message>
        <source>%1 Zeilen.</source>
        <translation>%1 rows.</translation>
    </message>
    <message>
        <source>Die zeitunabhängige Schrödingergleichung mit der potentiellen Energie des Wasserstoffatoms; nach der Trennung der Variablen ihr winkelunabhängiger Radialanteil. Berechnet wird die Aufenthaltswahrscheinlichkeit w(r) = Psi²(r) mal 4 Pi r² Delta r in der Kugelschale der Dicke Delta r = 1 mal 10 hoch -11 m, für den 1s-, 2s- und 3s-Zustand usw. Das Verfahren in Schritten Delta r: Psi&apos;&apos; aus der Gleichung, dann Psi&apos; = Psi&apos; + Psi&apos;&apos; mal Delta r und Psi = Psi + Psi&apos; mal Delta r. w(r) gilt als richtig, wenn sie für große r gegen Null geht, und wird so normiert, dass das Integral 1 beträgt. Höhere Elemente mit der Kernladung Z mal e. Startwerte für E = -13,6057 eV (Grundzustand nach Bohr) bei 100000 Rechenschritten. Ziel ist es, die Energieeigenwerte herauszuprobieren.</source>
        <translation>The time-independent Schrödinger equation with the potential energy of the hydrogen atom; after separating the variables, its angle-independent radial part. The program computes the probability w(r) = Psi²(r) times 4 Pi r² Delta r in the spherical shell of thickness Delta r = 1 times 10 to the power -11 m, for the 1s, 2s and 3s states and so on. The method in steps Delta r: Psi&apos;&apos; from the equation, then Psi&apos; = Psi&apos; + Psi&apos;&apos; times Delta r and Psi = Psi + Psi&apos; times Delta r. w(r) counts as correct when it goes to zero for large r, and it is normalised so that its integral is 1. Higher elements with the nuclear charge Z times e. Start values for E = -13.6057 eV (ground state after Bohr) with 100000 steps. The aim is to find the energy eigenvalues by trying.</translation>
    </message>
    <message>
        <source>Theorie</source>
        <translation>Theory</translation>
    </message>
    <message>
        <source>das Bild der Theorie; die Pfeiltasten blättern</source>
        <translation>the picture of the theory; the arrow keys scroll</translation>
    </message>
    <message>
        <source>Numerische Lösung der Schrödingergleichung beim Wasserstoff</source>
        <translation>Numerical solution of the Schrödinger equation for hydrogen</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Rechnung</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Schrittzahl</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>Energie in eV</source>
        <translation>Energy in eV</translation>
    </message>
    <message>
        <source>Anfangswerte</source>
        <translation>Start values</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Lizenztext</source>
        <translation>Licence text</translation>
    </message>
    <message>
        <source>Bildmenü</source>
        <translation>Picture menu</translation>
    </message>
    <message>
        <source>Protokoll</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Eingegrenzte Eigenwerte</source>
        <translation>Bracketed eigenvalues</translation>
    </message>
    <message>
        <source>Konvergenzuntersuchung %1 %</source>
        <translation>Convergence study %1 %</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Erste Zeile.</source>
        <translation>First row.</translation>
    </message>
    <message>
        <source>Letzte Zeile.</source>
        <translation>Last row.</translation>
    </message>
    <message>
        <source>Erste Spalte.</source>
        <translation>First column.</translation>
    </message>
    <message>
        <source>Letzte Spalte.</source>
        <translation>Last column.</translation>
    </message>
</context>
<context>
    <name>TCommandLine</name>
    <message>
        <source>Zeigt diese Hilfe und endet.</source>
        <translation>Shows this help and ends.</translation>
    </message>
    <message>
        <source>Zeigt die Versionsnummer und endet.</source>
        <translation>Shows the version number and ends.</translation>
    </message>
    <message>
        <source>Endet nach dem ersten Zeichnen des Fensters.</source>
        <translation>Ends after the window is first drawn.</translation>
    </message>
    <message>
        <source>Zeigt das ganze Fenster F-mal so groß, etwa 1,5 für den Beamer (F von 1 bis 3).</source>
        <translation>Shows the whole window F times as large, such as 1.5 for the projector (F from 1 to 3).</translation>
    </message>
    <message>
        <source>Beginnt neu, ohne anzubieten, die letzte Sitzung fortzusetzen.</source>
        <translation>Starts afresh without offering to continue the last session.</translation>
    </message>
    <message>
        <source>Spricht Englisch (en) oder Deutsch (de); ohne die Option Englisch, wenn der Desktop Englisch spricht, sonst Deutsch.</source>
        <translation>Speaks English (en) or German (de); without the option English when the desktop speaks English, German otherwise.</translation>
    </message>
    <message>
        <source>Löst die radiale Schrödingergleichung wasserstoffähnlicher Ionen schrittweise
und zeigt die Aufenthaltswahrscheinlichkeit W(r) oder die Wellenfunktion ψ(r).</source>
        <translation>Solves the radial Schrödinger equation of hydrogen-like ions step by step
and shows the probability W(r) or the wave function ψ(r).</translation>
    </message>
    <message>
        <source>--zoom braucht einen Faktor von 1 bis 3, etwa 1,5; „%1“ ist keiner.</source>
        <translation>--zoom needs a factor from 1 to 3, such as 1.5; “%1” is none.</translation>
    </message>
    <message>
        <source>--language braucht en oder de; „%1“ ist keine Sprache des Programms.</source>
        <translation>--language needs en or de; “%1” is not a language of the program.</translation>
    </message>
    <message>
        <source>Unbekannte Option „%1%2“.</source>
        <translation>Unknown option “%1%2”.</translation>
    </message>
    <message>
        <source>wasserstoff: %1
„wasserstoff --help“ zeigt die möglichen Optionen.
</source>
        <translation>wasserstoff: %1
“wasserstoff --help” shows the possible options.
</translation>
    </message>
    <message>
        <source>wasserstoff: Mit --zoom %1 passt das Fenster nicht auf den Bildschirm; es wird %2-mal so groß.
</source>
        <translation>wasserstoff: with --zoom %1 the window does not fit on the screen; it becomes %2 times as large.
</translation>
    </message>
</context>
<context>
    <name>TEvaluationPage</name>
    <message>
        <source>Element der Auswertung</source>
        <translation>Element of the analysis</translation>
    </message>
    <message>
        <source>das Element, dessen Energieleiter gezeigt wird</source>
        <translation>the element whose energy ladder is shown</translation>
    </message>
    <message>
        <source>Element:</source>
        <translation>Element:</translation>
    </message>
    <message>
        <source>Energieleiter</source>
        <translation>Energy ladder</translation>
    </message>
    <message>
        <source>Rechtsklick: Bild speichern, kopieren, drucken</source>
        <translation>Right-click: save, copy, print the picture</translation>
    </message>
    <message>
        <source>Energieleiter</source>
        <comment>file name</comment>
        <translation>Energy_ladder</translation>
    </message>
    <message>
        <source>Vergleich der Elemente</source>
        <translation>Elements compared</translation>
    </message>
    <message>
        <source>Vergleich_der_Elemente</source>
        <comment>file name</comment>
        <translation>Elements_compared</translation>
    </message>
    <message>
        <source>Eingegrenzte Eigenwerte (alle Elemente):</source>
        <translation>Bracketed eigenvalues (all elements):</translation>
    </message>
    <message>
        <source>Eingegrenzte Eigenwerte</source>
        <translation>Bracketed eigenvalues</translation>
    </message>
    <message>
        <source>jedes Intervall des Protokolls, das Eigenwerte einschließt</source>
        <translation>every interval of the log that encloses eigenvalues</translation>
    </message>
    <message>
        <source>Konvergenzuntersuchung für</source>
        <translation>Convergence study for</translation>
    </message>
    <message>
        <source>Konvergenz untersuchen</source>
        <translation>Study convergence</translation>
    </message>
    <message>
        <source>E(N) für 10³ bis 10⁶ Schritte, beim xmax des Intervalls und beim doppelten</source>
        <translation>E(N) for 10³ to 10⁶ steps, at the interval’s xmax and at twice it</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Konvergenzuntersuchung abbrechen</source>
        <translation>Cancel convergence study</translation>
    </message>
    <message>
        <source>Fortschritt der Konvergenzuntersuchung</source>
        <translation>Progress of the convergence study</translation>
    </message>
    <message>
        <source>Stand der Konvergenzuntersuchung</source>
        <translation>State of the convergence study</translation>
    </message>
    <message>
        <source>Konvergenz: E(N)</source>
        <translation>Convergence: E(N)</translation>
    </message>
    <message>
        <source>Fehler über der Schrittzahl</source>
        <translation>Error over the number of steps</translation>
    </message>
    <message>
        <source>Konvergenz</source>
        <comment>file name</comment>
        <translation>Convergence</translation>
    </message>
    <message>
        <source>Als CSV speichern …</source>
        <translation>Save as CSV …</translation>
    </message>
    <message>
        <source>Konvergenz als CSV speichern</source>
        <translation>Save convergence as CSV</translation>
    </message>
    <message>
        <source>die Zeilen der Konvergenzuntersuchung als Tabelle speichern</source>
        <translation>save the rows of the convergence study as a table</translation>
    </message>
    <message>
        <source>Exakte Werte zeigen</source>
        <translation>Show exact values</translation>
    </message>
    <message>
        <source>E_n = -Ry·Z²/n² in Leiter und Tabellen</source>
        <translation>E_n = -Ry·Z²/n² in ladder and tables</translation>
    </message>
    <message>
        <source>Exakte Lösung zeigen</source>
        <translation>Show exact solution</translation>
    </message>
    <message>
        <source>die exakte Kurve des nächsten s-Zustands gestrichelt in beiden Diagrammen</source>
        <translation>the exact curve of the nearest s state, dashed in both plots</translation>
    </message>
    <message>
        <source>Energieleiter </source>
        <translation>Energy ladder </translation>
    </message>
    <message>
        <source>Tabellen der Auswertung</source>
        <translation>Analysis tables</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Numerische Lösung der Schrödingergleichung für wasserstoffähnliche Elemente</source>
        <translation>Numerical solution of the Schrödinger equation for hydrogen-like elements</translation>
    </message>
    <message>
        <source>Theorie</source>
        <translation>Theory</translation>
    </message>
    <message>
        <source>Theorie hinter der numerischen Lösung</source>
        <translation>the theory behind the numerical solution</translation>
    </message>
    <message>
        <source>Berechnung</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>Berechnungen</source>
        <translation>calculations</translation>
    </message>
    <message>
        <source>Protokoll</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Protokoll der Versuche</source>
        <translation>log of the tries</translation>
    </message>
    <message>
        <source>Auswertung</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <source>Energieleiter, exakte Werte, Konvergenz</source>
        <translation>energy ladder, exact values, convergence</translation>
    </message>
    <message>
        <source>Lizenz</source>
        <translation>Licence</translation>
    </message>
    <message>
        <source>beenden</source>
        <translation>quit</translation>
    </message>
    <message>
        <source>beendet das Programm</source>
        <translation>quits the program</translation>
    </message>
    <message>
        <source>Wmax in %:</source>
        <translation>Wmax in %:</translation>
    </message>
    <message>
        <source>Schrittzahl:</source>
        <translation>Steps:</translation>
    </message>
    <message>
        <source>xmax in pm:</source>
        <translation>xmax in pm:</translation>
    </message>
    <message>
        <source>maximaler x-Wert im Display</source>
        <translation>largest x value shown</translation>
    </message>
    <message>
        <source>Anfangswerte:</source>
        <translation>Start values:</translation>
    </message>
    <message>
        <source>Anfangswert Psi</source>
        <translation>start value Psi</translation>
    </message>
    <message>
        <source>Anfangswert Psi&apos;</source>
        <translation>start value Psi&apos;</translation>
    </message>
    <message>
        <source>manuell</source>
        <translation>manual</translation>
    </message>
    <message>
        <source>alle eingetragenen Werte werden benutzt</source>
        <translation>uses all the values entered</translation>
    </message>
    <message>
        <source>Aufenthaltswahrscheinlichkeit / Wellenfunktion</source>
        <translation>probability / wave function</translation>
    </message>
    <message>
        <source>Element:</source>
        <translation>Element:</translation>
    </message>
    <message>
        <source>wasserstoffähnliche Elemente</source>
        <translation>hydrogen-like elements</translation>
    </message>
    <message>
        <source>Energie in eV:</source>
        <translation>Energy in eV:</translation>
    </message>
    <message>
        <source>vermuteter Energieeigenwert</source>
        <translation>guessed energy eigenvalue</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>Anfangswerte nach Bohr, xmax, ymax, Schrittzahl aus Erfahrung</source>
        <translation>start values after Bohr; xmax, ymax and steps from experience</translation>
    </message>
    <message>
        <source>maximale Höhe</source>
        <translation>largest height shown</translation>
    </message>
    <message>
        <source>Schrittanzahl</source>
        <translation>number of steps</translation>
    </message>
    <message>
        <source>Programm beenden?</source>
        <translation>Quit the program?</translation>
    </message>
    <message>
        <source>%1, Schrittzahl %2, xmax %3 pm, %4</source>
        <translation>%1, steps %2, xmax %3 pm, %4</translation>
    </message>
</context>
<context>
    <name>TMyPopupmenu</name>
    <message>
        <source>Wahrscheinlichkeit</source>
        <translation>Probability</translation>
    </message>
    <message>
        <source>Energieleiter</source>
        <translation>EnergyLadder</translation>
    </message>
    <message>
        <source>Konvergenz</source>
        <translation>Convergence</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>Bild kopieren</source>
        <translation>Copy picture</translation>
    </message>
    <message>
        <source>Bild drucken …</source>
        <translation>Print picture …</translation>
    </message>
    <message>
        <source>Werte speichern …</source>
        <translation>Save values …</translation>
    </message>
    <message>
        <source>Frühere Kurven anzeigen</source>
        <translation>Show earlier curves</translation>
    </message>
    <message>
        <source>Alle Werte (%1 Zeilen)</source>
        <translation>All values (%1 lines)</translation>
    </message>
    <message>
        <source>Jeden %1. Wert (%2 Zeilen)</source>
        <translation>Every %1th value (%2 lines)</translation>
    </message>
    <message>
        <source>Werte speichern</source>
        <translation>Save values</translation>
    </message>
    <message>
        <source>Die Rechnung hat %1 Schritte. Welche Werte sollen in die Datei?</source>
        <translation>The run has %1 steps. Which values should go into the file?</translation>
    </message>
</context>
<context>
    <name>TMySpinEdit</name>
    <message>
        <source> unmöglicher Wert! </source>
        <translation> impossible value! </translation>
    </message>
</context>
<context>
    <name>TTrialLogPage</name>
    <message>
        <source>alle berechneten Energien, die neueste oben</source>
        <translation>every energy calculated, the newest at the top</translation>
    </message>
    <message>
        <source>Zwei benachbarte Energien unter 0 eV eines Elements schließen so viele Eigenwerte ein, wie sich ihre Knotenzahlen unterscheiden</source>
        <translation>Two neighbouring energy values below 0 eV of one element enclose as many eigenvalues as their node counts differ</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Take over</translation>
    </message>
    <message>
        <source>Element, Energie, xmax, Anfangswerte und Schrittzahl des Eintrags in die Berechnung übernehmen; „manuell“ rechnet ihn dann genau nach</source>
        <translation>take the entry’s element, energy, xmax, start values and steps over into the calculation; “manual” then repeats it exactly</translation>
    </message>
    <message>
        <source>Protokoll leeren</source>
        <translation>Clear log</translation>
    </message>
    <message>
        <source>löscht alle Einträge</source>
        <translation>deletes all entries</translation>
    </message>
    <message>
        <source>Als CSV speichern …</source>
        <translation>Save as CSV …</translation>
    </message>
    <message>
        <source>Protokoll als Tabelle speichern</source>
        <translation>save the log as a table</translation>
    </message>
    <message>
        <source>Protokoll öffnen …</source>
        <translation>Open log …</translation>
    </message>
    <message>
        <source>ein gespeichertes Protokoll wieder öffnen und weiterrechnen</source>
        <translation>open a saved log again and go on calculating</translation>
    </message>
    <message>
        <source>Protokoll öffnen</source>
        <translation>Open log</translation>
    </message>
    <message>
        <source>Frühere Kurven anzeigen</source>
        <translation>Show earlier curves</translation>
    </message>
    <message>
        <source>die letzten fünf Kurven desselben Elements grau unter der aktuellen</source>
        <translation>the last five curves of the same element in grey under the current one</translation>
    </message>
    <message>
        <source>Protokoll leeren?</source>
        <translation>Clear the log?</translation>
    </message>
    <message>
        <source>Protokoll</source>
        <translation>Log</translation>
    </message>
</context>
<context>
    <name>TZoom</name>
    <message>
        <source> – %1-mal so groß (--zoom %2 passt nicht auf den Bildschirm)</source>
        <translation> – %1 times as large (--zoom %2 does not fit the screen)</translation>
    </message>
</context>
<context>
    <name>rtl</name>
    <message>
        <source>Gleitkommadivision durch Null</source>
        <translation>Floating point division by zero</translation>
    </message>
    <message>
        <source>Ungültige Gleitkommaoperation</source>
        <translation>Invalid floating point operation</translation>
    </message>
    <message>
        <source>Gleitkommaüberlauf</source>
        <translation>Floating point overflow</translation>
    </message>
</context>
<context>
    <name>texts</name>
    <message>
        <source> Die Energieeingabe ist unsinnig! </source>
        <translation> The energy entry makes no sense! </translation>
    </message>
    <message>
        <source> Der maximale X-Wert ist unsinnig! </source>
        <translation> The maximum X value makes no sense! </translation>
    </message>
    <message>
        <source> Der Wert der Wellenfunktion PSI(0) ist unsinnig! </source>
        <translation> The value of the wave function PSI(0) makes no sense! </translation>
    </message>
    <message>
        <source> Die Ableitung der Wellenfunktion PSI&apos;(0) ist unsinnig! </source>
        <translation> The derivative of the wave function PSI&apos;(0) makes no sense! </translation>
    </message>
    <message>
        <source> Die Schrittzahl ist unsinnig! </source>
        <translation> The number of steps makes no sense! </translation>
    </message>
    <message>
        <source>Verlauf am Ende</source>
        <translation>Course at the end</translation>
    </message>
    <message>
        <source>klingt ab</source>
        <translation>decays</translation>
    </message>
    <message>
        <source>Psi läuft weg nach oben</source>
        <translation>psi runs away upwards</translation>
    </message>
    <message>
        <source>Psi läuft weg nach unten</source>
        <translation>psi runs away downwards</translation>
    </message>
    <message>
        <source>1 Knoten</source>
        <translation>1 node</translation>
    </message>
    <message>
        <source>%1 Knoten</source>
        <translation>%1 nodes</translation>
    </message>
    <message>
        <source>läuft weg (+)</source>
        <translation>runs away (+)</translation>
    </message>
    <message>
        <source>läuft weg (-)</source>
        <translation>runs away (-)</translation>
    </message>
    <message>
        <source>manuell</source>
        <translation>manual</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>… (%1 Maxima)</source>
        <translation>… (%1 peaks)</translation>
    </message>
    <message>
        <source>Nr.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Befehl</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Element</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>Energie in eV</source>
        <translation>Energy in eV</translation>
    </message>
    <message>
        <source>Schrittzahl</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>xmax in pm</source>
        <translation>xmax in pm</translation>
    </message>
    <message>
        <source>Psi</source>
        <translation>Psi</translation>
    </message>
    <message>
        <source>Psi&apos;</source>
        <translation>Psi&apos;</translation>
    </message>
    <message>
        <source>Knoten</source>
        <translation>Nodes</translation>
    </message>
    <message>
        <source>Psi am Ende</source>
        <translation>Psi at end</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>W am Ende</source>
        <translation>W at end</translation>
    </message>
    <message>
        <source>W Ende / W max</source>
        <translation>W end / W max</translation>
    </message>
    <message>
        <source>Maxima von W</source>
        <translation>Peaks of W</translation>
    </message>
    <message>
        <source>Energie
in eV</source>
        <translation>Energy
in eV</translation>
    </message>
    <message>
        <source>Schritt-
zahl</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>xmax
in pm</source>
        <translation>xmax
in pm</translation>
    </message>
    <message>
        <source>Psi am
Ende</source>
        <translation>Psi at
end</translation>
    </message>
    <message>
        <source>W am
Ende</source>
        <translation>W at
end</translation>
    </message>
    <message>
        <source>W Ende /
W max</source>
        <translation>W end /
W max</translation>
    </message>
    <message>
        <source>%1 Eigenwerte zwischen %2 und %3 eV (%4, %5 bis %6)</source>
        <translation>%1 eigenvalues between %2 and %3 eV (%4, %5 to %6)</translation>
    </message>
    <message numerus="yes">
        <source>Eigenwert eingegrenzt: %1, %2 (%n Knoten): zwischen %3 und %4 eV</source>
        <translation>
            <numerusform>Eigenvalue bracketed: %1, %2 (%n node): between %3 and %4 eV</numerusform>
            <numerusform>Eigenvalue bracketed: %1, %2 (%n nodes): between %3 and %4 eV</numerusform>
        </translation>
    </message>
    <message>
        <source>Noch kein Eigenwert eingegrenzt.</source>
        <translation>No eigenvalue bracketed yet.</translation>
    </message>
    <message>
        <source> bis </source>
        <translation> to </translation>
    </message>
    <message>
        <source>Zustand</source>
        <translation>State</translation>
    </message>
    <message>
        <source>untere Energie in eV</source>
        <translation>lower energy in eV</translation>
    </message>
    <message>
        <source>obere Energie in eV</source>
        <translation>upper energy in eV</translation>
    </message>
    <message>
        <source>Breite in eV</source>
        <translation>width in eV</translation>
    </message>
    <message>
        <source>exakt in eV</source>
        <translation>exact in eV</translation>
    </message>
    <message>
        <source>im Bereich</source>
        <translation>inside</translation>
    </message>
    <message>
        <source>Mitte − exakt in eV</source>
        <translation>middle − exact in eV</translation>
    </message>
    <message>
        <source>Mitte − exakt in %</source>
        <translation>middle − exact in %</translation>
    </message>
    <message>
        <source>Mitte / Z² in eV</source>
        <translation>middle / Z² in eV</translation>
    </message>
    <message>
        <source>ja</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nein</source>
        <translation>no</translation>
    </message>
    <message>
        <source>E(N) - E exakt in eV</source>
        <translation>E(N) - E exact in eV</translation>
    </message>
    <message>
        <source>kein Vorzeichenwechsel</source>
        <translation>no change of sign</translation>
    </message>
    <message>
        <source>Konvergenz für %1, %2 wird untersucht …</source>
        <translation>Studying convergence for %1, %2 …</translation>
    </message>
    <message>
        <source>Fertig nach %1 s.</source>
        <translation>Done after %1 s.</translation>
    </message>
    <message>
        <source>Abgebrochen.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Die Werte des unteren Versuchs lassen sich nicht lesen.</source>
        <translation>The values of the lower try cannot be read.</translation>
    </message>
    <message>
        <source>%1, %2: %3 bis %4 eV</source>
        <translation>%1, %2: %3 to %4 eV</translation>
    </message>
    <message>
        <source>Konvergenz: kein Intervall gewählt</source>
        <translation>Convergence: no interval chosen</translation>
    </message>
    <message>
        <source>Konvergenz für </source>
        <translation>Convergence for </translation>
    </message>
    <message>
        <source>Erst einen Eigenwert eingrenzen: zwei Versuche, deren Knoten sich um eins unterscheiden.</source>
        <translation>First bracket an eigenvalue: two tries whose nodes differ by one.</translation>
    </message>
    <message>
        <source>Erst auf einen Eigenwert eingrenzen: dieses Intervall enthält %1.</source>
        <translation>First narrow it to one eigenvalue: this interval holds %1.</translation>
    </message>
    <message>
        <source>Dieses Intervall ist noch nicht untersucht.</source>
        <translation>This interval has not been studied yet.</translation>
    </message>
    <message>
        <source>Noch keine Konvergenzuntersuchung dieses Intervalls.</source>
        <translation>No convergence study of this interval yet.</translation>
    </message>
    <message>
        <source>Konvergenz für %1, %2</source>
        <translation>Convergence for %1, %2</translation>
    </message>
    <message>
        <source>Konvergenz_%1_%2</source>
        <translation>Convergence_%1_%2</translation>
    </message>
    <message>
        <source>Energieleiter</source>
        <translation>Energy ladder</translation>
    </message>
    <message>
        <source>exakte Werte</source>
        <translation>exact values</translation>
    </message>
    <message>
        <source>Konvergenz</source>
        <translation>convergence</translation>
    </message>
</context>
<context>
    <name>vcl::Accessible</name>
    <message>
        <source>nicht angehakt</source>
        <translation>not checked</translation>
    </message>
</context>
<context>
    <name>vcl::Choose</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vcl::Confirm</name>
    <message>
        <source>Bestätigen</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>vcl::PictureIO</name>
    <message>
        <source>Datei &quot;%1&quot; kann nicht erstellt werden. %2</source>
        <translation>File &quot;%1&quot; cannot be created. %2</translation>
    </message>
    <message>
        <source>JPEG-Fehler #%1</source>
        <translation>JPEG error #%1</translation>
    </message>
</context>
<context>
    <name>vcl::TApplication</name>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
</context>
</TS>
