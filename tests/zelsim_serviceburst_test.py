#!/usr/bin/env python3
"""A PC tool that sends port-6 messages far faster than the machine
publishes them, then a script on port 2 of the same connection: the
machine holds the sender back instead of dropping, every message is
answered in order, and the script behind them is still served.

Usage: zelsim_serviceburst_test.py <zelsim> <AppData folder>
"""
import re
import threading
import time

from zelsim_process import ANSWER_GUARD_S, ServiceSimulatorTest, check_parameter, frame, main, script_request, \
    text_string
from zelsim_outsidevalues_test import number_parameters, parameter

# Far beyond what the port holds waiting for its reader.
BURST = 3000

# A setting no component acts on.
PARAMETER = "ZEL_FAVORITE_FUNCTION"

MESSAGE_ID = re.compile(r"<MessageId>(-?\d+) </MessageId>")


def changed(id_, value):
    body = parameter(id_, 2, f"{value} ")
    return frame(6, text_string(f'<Message TYPE="CMsgPARParameterChanged">{body}</Message>\r\n'))


class ServiceBurstTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-serviceburst-"

    def test_a_burst_is_held_back_not_dropped_and_the_script_behind_it_runs(self):
        id_ = number_parameters()[PARAMETER]
        stream = b"".join(changed(id_, value) for value in range(1, BURST + 1))
        stream += script_request([check_parameter(PARAMETER, 2, f"{BURST} ")])
        # The PC reads while it sends, as it must: the machine answers
        # each message.
        sender = threading.Thread(target=self.connection.sendall, args=(stream,), daemon=True)
        sender.start()
        ids = []
        result = None
        while len(ids) < BURST or result is None:
            # A guard against a hang between two datagrams, not a timing goal.
            port, payload = self.reader.datagram(time.monotonic() + ANSWER_GUARD_S)
            if port == 6:
                found = MESSAGE_ID.search(payload.decode("utf-8", "replace"))
                self.assertIsNotNone(found, payload)
                ids.append(int(found.group(1)))
            elif port == 2:
                result = re.search(r'<Successful>"(\w+)"</Successful>', payload.decode("utf-8")).group(1)
        sender.join()
        self.assertEqual(len(ids), BURST)
        self.assertEqual(ids, sorted(set(ids)), "each published once, in order")
        self.assertEqual(result, "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.assertNotIn("dropped", self.sim.text())


if __name__ == "__main__":
    main(__doc__)
