#!/usr/bin/env python3
"""Self-test of the network generator and its check: a good network is
written in the serialiser's compact form, and each kind of fault is
refused."""
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from check_pfe_network import check, check_code, read_classes  # noqa: E402

CLASSES = HERE / "tables" / "pfe_expression_classes.tsv"
POINTS = "name\tclass\tattributes\n"
WIRING = "path\tclass\tattributes\n"
GOOD_POINTS = POINTS + "knob\tFloatingInputItem\tItemId=String:Knob | InitialValue=Float:0.5\n"
GOOD_WIRING = (WIRING + "show\tFloatingOutputItem\tItemId=String:Knob | Description=Text:Knob | Factor=Float:1"
               " | RangeMin=Float:0 | RangeMax=Float:1 | Unit=Text:%\n"
               "show.Value\tExpressionReference\tReferencedExpression=Reference:knob\n")


def run(points, wiring, classes=None):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        table = CLASSES
        if classes is not None:
            table = root / "classes.tsv"
            table.write_text(classes, encoding="utf-8")
        (root / "wiring").mkdir()
        (root / "points.tsv").write_text(points, encoding="utf-8")
        (root / "wiring" / "a.tsv").write_text(wiring, encoding="utf-8")
        out = root / "out" / "Net1.xml"
        done = subprocess.run([sys.executable, str(HERE / "gen_pfe_network.py"), str(table), str(root), str(out)],
                              capture_output=True, text=True)
        return done.returncode, done.stderr, out.read_bytes() if out.exists() else b""


def main():
    failures = []
    code, err, text = run(GOOD_POINTS, GOOD_WIRING)
    if code != 0:
        failures.append("the good network: " + err)
    for piece in [b'<root>\r\n  <ExpressionNamespace ID="1" VERSION="0">\r\n    <Expressions>\r\n',
                  b'<e>      <Key>knob</Key>\r\n      <Value v="FloatingInputItem">\r\n        <Attributes>\r\n',
                  b'<e>          <Key>InitialValue</Key>\r\n          <Value v="Attribute">\r\n'
                  b'            <Type>Float</Type>\r\n            <Value>0.5</Value>\r\n',
                  b'<e>          <Key>Value</Key>\r\n          <Value v="ExpressionReference">\r\n']:
        if piece not in text:
            failures.append("the good network lacks " + repr(piece))
    refused = [
        ("an unknown class", GOOD_POINTS + "x\tFlux\t-\n", GOOD_WIRING),
        ("a missing operand", GOOD_POINTS + "x\tAddition\t-\n", GOOD_WIRING),
        ("an operand the class has not", GOOD_POINTS, GOOD_WIRING + "knob.Extra\tBinaryInputItem\tItemId=String:E"
                                                       " | InitialValue=Float:0\n"),
        ("a missing attribute", POINTS + "knob\tFloatingInputItem\tItemId=String:Knob\n", GOOD_WIRING),
        ("an attribute of the wrong type", POINTS + "knob\tFloatingInputItem\tItemId=String:Knob"
                                                    " | InitialValue=Text:x\n", GOOD_WIRING),
        ("a reference to nothing", GOOD_POINTS, GOOD_WIRING.replace("Reference:knob", "Reference:nobody")),
        ("a cycle", GOOD_POINTS + "x\tAddition\t-\n", GOOD_WIRING
         + "x.SummandA\tExpressionReference\tReferencedExpression=Reference:x\n"
         "x.SummandB\tExpressionReference\tReferencedExpression=Reference:knob\n"),
        ("a name defined twice", GOOD_POINTS + "knob\tFloatingInputItem\tItemId=String:K | InitialValue=Float:0\n",
         GOOD_WIRING),
        ("a path without its parent", GOOD_POINTS, GOOD_WIRING + "ghost.Value\tBinaryInputItem\t-\n"),
        ("an attribute that is not Name=Type:Value", POINTS + "knob\tFloatingInputItem\tItemId\n", GOOD_WIRING),
        ("a character the file cannot carry", GOOD_POINTS.replace("Knob |", "<Knob> |"), GOOD_WIRING),
    ]
    for what, points, wiring in refused:
        code, _, text = run(points, wiring)
        if code == 0 or text:
            failures.append("accepted: " + what)
    # A class whose description is still to come.
    undescribed = CLASSES.read_text(encoding="utf-8").replace("\n29\tRotor\tInput\tInitialValue:float", "\n29\tRotor\t?\t?")
    code, _, text = run(GOOD_POINTS + "x\tRotor\t-\n", GOOD_WIRING, undescribed)
    if code == 0 or text or "\tRotor\t?\t?" not in undescribed:
        failures.append("accepted: a class not described yet")

    # Point ids: no described class has one yet, so the check sees a table
    # with a point class.
    classes = read_classes(CLASSES)
    classes["DigitalInputPoint"] = ([], {"PointId": "string"})
    point = ('<e><Key>{0}</Key><Value v="DigitalInputPoint"><Attributes><e><Key>PointId</Key>'
             '<Value v="Attribute"><Type>String</Type><Value>diFoot</Value></Value></e></Attributes>'
             '<Expressions></Expressions></Value></e>')
    text = ('<root><ExpressionNamespace ID="1" VERSION="0"><Expressions>' + point.format("a") + point.format("b")
            + "</Expressions></ExpressionNamespace></root>")
    if not any("point id 'diFoot'" in finding for finding in check(classes, text)):
        failures.append("accepted: a point id used twice")

    # Names the production sources look up must be points of the network;
    # tests and other words are passed over.
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "mod").mkdir()
        (root / "mod" / "user.cpp").write_text('auto* p = registry->getIOPoint("diFoot");\n'
                                               'auto* q = registry->getIOPoint("doLamp");\n'
                                               'call("doSomething");\n'
                                               'static constexpr const char* kSupplyName = "doSupply";\n',
                                               encoding="utf-8")
        (root / "mod" / "user_test.cpp").write_text('getIOPoint("diGhost");\n', encoding="utf-8")
        findings = check_code(text, root)
        if len(findings) != 2 or "'doLamp'" not in findings[0] or "'doSupply'" not in findings[1]:
            failures.append("the code check: " + repr(findings))
        # So must the points a stored object of the data folder names.
        (root / "data" / "appdata").mkdir(parents=True)
        (root / "data" / "appdata" / "Sensor1.xml").write_text(
            '<root><Sensor ID="1"><IOPointFCConnect>"diFoot"</IOPointFCConnect>'
            '<IOPointFootControl>"aiPedal"</IOPointFootControl></Sensor></root>', encoding="utf-8")
        findings = check_code(text, root)
        if len(findings) != 3 or "'aiPedal'" not in findings[0] or "Sensor1.xml" not in findings[0]:
            failures.append("the stored-object check: " + repr(findings))

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
