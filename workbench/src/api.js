// Calls to the workbench's server.  Every answer that is not a success carries
// a message for the page in `error`.

export class RefusedError extends Error {}

async function answer(response) {
  const type = response.headers.get('Content-Type') || '';
  if (!type.includes('application/json')) {
    if (!response.ok) throw new RefusedError(`The server answered ${response.status}.`);
    return response;
  }
  const data = await response.json();
  if (!response.ok) throw new RefusedError(data.error || `The server answered ${response.status}.`);
  return data;
}

export async function post(path, body) {
  let response;
  try {
    response = await fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
  } catch (failure) {
    throw new RefusedError(`The workbench's server cannot be reached (${failure.message}).`);
  }
  return answer(response);
}

export async function get(path) {
  return answer(await fetch(path));
}

// The bytes of an export as the server sends them, kept as they are.
export async function postForBytes(path, body) {
  const response = await post(path, body);
  return new Uint8Array(await response.arrayBuffer());
}
